// The cost of the game's sound: synthesising every effect and the four music pieces at once (the
// catalogue, for tools), the longest piece alone, and how the arena's sounds are made in the
// background: what the start path pays, when the short effects and all sounds are ready, the
// scratch memory of one piece and the most memory the sounds hold while they are made.

#include <benchmark/benchmark.h>

#include "goals.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "content/sound/music.h"
#include "content/sound/sound_catalogue.h"
#include "content/sound/sound_maker.h"

namespace {

// Bytes the process holds on the heap now, and the most since the last Reset, when the C library
// can say how large a block is.
class HeapCounter {
 public:
  static void Add(void* p) {
#ifdef __GLIBC__
    const long now = live_ += long(malloc_usable_size(p));
    for (long peak = peak_.load(); now > peak && !peak_.compare_exchange_weak(peak, now);) {
    }
#else
    (void)p;
#endif
  }
  static void Remove(void* p) {
#ifdef __GLIBC__
    live_ -= long(malloc_usable_size(p));
#else
    (void)p;
#endif
  }
  static long Live() { return live_; }
  static long ResetPeak() { return peak_ = live_.load(); }
  static long Peak() { return peak_; }
  static bool Works() {
#ifdef __GLIBC__
    return true;
#else
    return false;
#endif
  }

 private:
  static inline std::atomic<long> live_{0};
  static inline std::atomic<long> peak_{0};
};

constexpr double kMB = 1024.0 * 1024.0;

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BuildEverySound(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<content::sound::SoundEntry> catalogue = content::sound::BuildSoundCatalogue();
    benchmark::DoNotOptimize(catalogue.data());
  }
}
BENCHMARK(BuildEverySound)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest single piece.
void BuildGameplayTheme(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::sound::GameplayTheme(1).data());
}
BENCHMARK(BuildGameplayTheme)->Unit(benchmark::kMillisecond)->UseRealTime();

// The arena's sounds asked for as the game does at start and made by the worker. The time is
// until all of them are ready; the counters say what the start path paid and when the short
// effects (every mono sound) were ready.
void ArenaSoundsInTheBackground(benchmark::State& state) {
  double startPathMs = 0.0, effectsMs = 0.0;
  for (auto _ : state) {
    content::sound::SoundMaker maker;
    const Clock::time_point start = Clock::now();
    const std::vector<content::sound::SoundEntry> arena =
        maker.SoundsForScene(content::sound::kArenaScene);
    startPathMs += MsSince(start);
    bool effectsReady = false;
    while (!maker.Done()) {
      if (!effectsReady) {
        effectsReady = true;
        for (const auto& e : arena) effectsReady = effectsReady && (e.clip->Channels() != 1 || e.clip->IsReady());
        if (effectsReady) effectsMs += MsSince(start);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!effectsReady) effectsMs += MsSince(start);
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
  state.counters["start_path_ms"] = benchmark::Counter(startPathMs, benchmark::Counter::kAvgIterations);
  state.counters["effects_ready_ms"] = benchmark::Counter(effectsMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ArenaSoundsInTheBackground)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Quitting while the worker makes a piece of music: how long stopping the maker takes, from
// right after the intro is ready (the main theme then being made, some hundreds of ms of work).
void StopWhileMakingMusic(benchmark::State& state) {
  for (auto _ : state) {
    auto maker = std::make_unique<content::sound::SoundMaker>();
    const std::vector<content::sound::SoundEntry> arena = maker->SoundsForScene(content::sound::kArenaScene);
    auto ready = [&](const char* clip) {
      for (const auto& e : arena)
        if (e.clip->Name() == clip) return e.clip->IsReady();
      return false;
    };
    while (!ready("GameplayIntro")) std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // well into the main theme
    const Clock::time_point start = Clock::now();
    maker.reset();
    state.SetIterationTime(MsSince(start) / 1000.0);
  }
}
BENCHMARK(StopWhileMakingMusic)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Heap scratch of one piece beyond its own samples, for each piece: the bound the sequencer keeps.
void PieceScratch(benchmark::State& state) {
  using Piece = std::vector<float> (*)(std::uint64_t);
  const Piece pieces[] = {content::sound::MainMenuTheme, content::sound::GameplayIntro,
                          content::sound::GameplayTheme, content::sound::GameOverTheme};
  const char* names[] = {"menu theme", "gameplay intro", "gameplay theme", "game-over theme"};
  if (!HeapCounter::Works()) state.SkipWithError("no heap counting with this C library");
  double pieceMB = 0.0, scratchMB = 0.0;
  for (auto _ : state) {
    const long before = HeapCounter::Live();
    HeapCounter::ResetPeak();
    const std::vector<float> samples = pieces[state.range(0)](1);
    pieceMB = double(samples.size() * sizeof(float)) / kMB;
    scratchMB = double(HeapCounter::Peak() - before) / kMB - pieceMB;
  }
  state.SetLabel(names[state.range(0)]);
  state.counters["piece_MB"] = pieceMB;
  state.counters["scratch_MB"] = scratchMB;
  state.counters["scratch_per_piece"] = scratchMB / pieceMB;
  bench::CounterGoal(state, "scratch_per_piece", 2.0);
}
BENCHMARK(PieceScratch)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The most heap the arena's sounds take while the worker makes them (made samples plus one piece's
// scratch), and what they hold once made.
void ArenaSoundsPeakMemory(benchmark::State& state) {
  if (!HeapCounter::Works()) state.SkipWithError("no heap counting with this C library");
  double peakMB = 0.0, heldMB = 0.0;
  for (auto _ : state) {
    const long before = HeapCounter::Live();
    HeapCounter::ResetPeak();
    content::sound::SoundMaker maker;
    const std::vector<content::sound::SoundEntry> arena =
        maker.SoundsForScene(content::sound::kArenaScene);
    maker.WaitUntilDone();
    peakMB = double(HeapCounter::Peak() - before) / kMB;
    double bytes = 0.0;
    for (const auto& e : arena) bytes += double(e.clip->Bytes());
    heldMB = bytes / kMB;
  }
  state.counters["peak_MB"] = peakMB;
  state.counters["held_MB"] = heldMB;
  bench::CounterGoal(state, "peak_MB", 30.0);
}
BENCHMARK(ArenaSoundsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  HeapCounter::Add(p);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  HeapCounter::Remove(p);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
