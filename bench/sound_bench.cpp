// Start-up cost of the game's sound: synthesising every effect and the four music pieces.

#include <benchmark/benchmark.h>

#include "content/sound/music.h"
#include "content/sound/sound_catalogue.h"

namespace {

void BuildEverySound(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<content::sound::SoundEntry> catalogue = content::sound::BuildSoundCatalogue();
    benchmark::DoNotOptimize(catalogue.data());
  }
}
BENCHMARK(BuildEverySound)->Unit(benchmark::kMillisecond)->UseRealTime();

// The longest single job, which bounds the start-up time however many cores there are.
void BuildGameplayTheme(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::sound::GameplayTheme(1).data());
}
BENCHMARK(BuildGameplayTheme)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
