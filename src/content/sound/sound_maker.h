#pragma once
// Makes the game's sounds off the start path. A scene's builder asks for its sounds and gets
// their registry entries at once, holding pending clips (see AudioClip); one worker thread then
// synthesises them in the order a match needs them: the short effects (together), then the
// music one piece at a time (gameplay intro, main theme, game-over theme), so only one piece's
// scratch memory is in use at once. A sound that several scenes list is one clip, made once.
// The clips keep 16-bit samples: half the memory of float, and as clean as the sounds need.
//
// One per engine, as a system: Shutdown (and the engine's end) stops the worker, a piece of music
// it is making given up at once; clips not made by then stay silent. Without threads (the browser) the
// sounds are made on the main thread instead, at the start of each frame for a few milliseconds:
// a short effect whole, a piece of music a note or a stretch at a time (PieceMaker), unless
// something else makes them (MakeElsewhere: the browser's sound worker), answering with Made.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "content/sound/piece_maker.h"
#include "content/sound/sound_catalogue.h"
#include "engine/core/engine.h"

namespace content::sound {

class SoundMaker : public engine::EngineSystem {
 public:
  // On a worker thread, or on the main thread between frames (the only way without threads).
  enum class Making { kOnWorker, kBetweenFrames };
#if defined(__EMSCRIPTEN__)
  static constexpr Making kDefaultMaking = Making::kBetweenFrames;
#else
  static constexpr Making kDefaultMaking = Making::kOnWorker;
#endif

  explicit SoundMaker(std::uint64_t seed = kDefaultSoundSeed, Making making = kDefaultMaking);
  ~SoundMaker() override;
  SoundMaker(const SoundMaker&) = delete;
  SoundMaker& operator=(const SoundMaker&) = delete;

  // The engine's maker, added on first use.
  static SoundMaker& Of(engine::Engine& engine);

  // Main thread. The entries of a scene's registry (kMenuScene or kArenaScene, or both), in
  // catalogue order, at once; the sounds not made yet are queued for the worker.
  std::vector<SoundEntry> SoundsForScene(unsigned scene);

  // Main thread. Every sound asked for so far has its samples.
  bool Done() const;
  // Main thread. Blocks until Done (or Stop), making the sounds itself when there is no worker.
  // For tools, tests and benchmarks: the game never waits for its sounds.
  void WaitUntilDone();
  // Main thread. Stops the worker, giving up the piece it is making (which stays silent) and
  // waiting only for a short effect; later requests are not made.
  void Stop();

  // Without threads: hands every sound from now on to `send` (recipe index and seed, as
  // MakeSamples takes them), which answers later through Made on the main thread; a sound it
  // refuses (false) is made here between frames.
  using Elsewhere = std::function<bool(std::size_t recipe, std::uint64_t seed)>;
  void MakeElsewhere(Elsewhere send);
  // Main thread. The samples of a recipe handed elsewhere, as 16-bit PCM; ignored when not asked
  // for, already made or stopped.
  void Made(std::size_t recipe, std::vector<std::int16_t> samples);
  // Main thread. A recipe handed elsewhere that will not be answered: it is made here instead.
  void Refused(std::size_t recipe);

  // How long the making may take at the start of a frame, without threads.
  static constexpr double kFrameBudgetSeconds = 0.004;

  // Main thread, without threads: the longest time the making took at the start of a frame.
  double longestMakingSeconds() const { return longestMaking_; }

  void BeginFrame(engine::Engine& engine) override;
  void Shutdown(engine::Engine& engine) override;

 private:
  struct Job {
    std::size_t recipe = 0;
    std::shared_ptr<engine::AudioClip> clip;
    bool here = false;  // made on this side, whatever MakeElsewhere says
  };

  void Work();
  // Under the lock: the next jobs to make, all the queued effects at once or one piece.
  std::vector<Job> TakeNext();
  void Make(const std::vector<Job>& jobs) const;
  // Without threads: a share of the next sound's making; false when nothing is left to make.
  bool MakeSome();

  std::uint64_t seed_;
  // Per recipe, once a scene has asked for it (main thread only).
  std::vector<std::shared_ptr<engine::AudioClip>> clips_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Job> queue_;  // in making order
  bool busy_ = false;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};  // read by the sequencer while it renders, without the lock
  bool threaded_ = false;
  std::thread worker_;
  // Without threads: the piece of music being made, a step at a time, and its clip.
  std::optional<PieceMaker> piece_;
  std::shared_ptr<engine::AudioClip> pieceClip_;
  double longestMaking_ = 0.0;
  Elsewhere elsewhere_;
  std::vector<Job> handedOut_;  // sent elsewhere, not answered yet
};

}  // namespace content::sound
