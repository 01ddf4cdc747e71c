#pragma once
// The game's clocks. Frame time and the fixed step follow the time scale (0 pauses the game);
// unscaled time keeps running for the user interface and audio. All values are seconds.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled time of this frame; inside a physics step it reads as the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Scaled game time since the start, at the start of this frame's updates.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  float timeScale() const { return timeScale_; }
  void timeScale(float value) { timeScale_ = value < 0.0f ? 0.0f : value; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void fixedDeltaTime(float value) { fixedDeltaTime_ = value > 0.0f ? value : fixedDeltaTime_; }
  // The longest real frame that counts; longer frames are cut to this.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void maximumDeltaTime(float value) { maximumDeltaTime_ = value; }
  std::int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double accumulator_ = 0.0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
