#pragma once
// Runs the engine without a window or a sound device, one RunFrame per step with a fixed frame
// time. Tests, the bot, benchmarks and `steelwave --headless` drive the game through it.

#include <cstdint>
#include <functional>

#include "engine/core/engine.h"

namespace engine {

class HeadlessRunner {
 public:
  static constexpr float kDefaultFrameTime = 1.0f / 60.0f;

  explicit HeadlessRunner(Engine& engine, float frameTime = kDefaultFrameTime)
      : engine_(engine), frameTime_(frameTime) {}

  float frameTime() const { return frameTime_; }
  void frameTime(float seconds) { frameTime_ = seconds; }

  // Before every frame, e.g. to script input for it; gets the number of the frame about to run.
  void OnBeforeFrame(std::function<void(std::int64_t)> hook) { beforeFrame_ = std::move(hook); }

  void Step(int frames = 1);
  // As many frames as fit in this many seconds of real time (at least one).
  void StepSeconds(double seconds);
  // Steps until the condition holds or maxFrames have run; true when it held.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames);

 private:
  Engine& engine_;
  float frameTime_;
  std::function<void(std::int64_t)> beforeFrame_;
};

}  // namespace engine
