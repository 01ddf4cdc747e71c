#pragma once
// The device's vibration motor (a phone's, in the browser). Game code asks for a pattern during
// the frame; at the end of the frame the strongest request of that frame plays, so a combo that
// strikes three enemies at once buzzes once. Without a motor (desktop, headless) requests do
// nothing and supported() is false, so the settings can hide their vibration switch.

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Milliseconds on, off, on, ... as navigator.vibrate takes them.
using VibrationPattern = std::vector<int>;

class VibrationMotor {
 public:
  virtual ~VibrationMotor() = default;
  virtual void Vibrate(const VibrationPattern& pattern) = 0;
};

// Keeps every pattern played, in order (tests read it).
class RecordingVibrationMotor : public VibrationMotor {
 public:
  void Vibrate(const VibrationPattern& pattern) override { played_.push_back(pattern); }
  const std::vector<VibrationPattern>& played() const { return played_; }

 private:
  std::vector<VibrationPattern> played_;
};

class Haptics : public EngineSystem {
 public:
  // The engine's haptics; one without a motor when the shell installed none.
  static Haptics& Of(Engine& engine);
  static Haptics& Install(Engine& engine, std::unique_ptr<VibrationMotor> motor);

  explicit Haptics(std::unique_ptr<VibrationMotor> motor) : motor_(std::move(motor)) {}

  bool supported() const { return motor_ != nullptr; }
  // Any time in the frame; of the frame's requests the one with the most time on plays.
  void Vibrate(VibrationPattern pattern);

  void EndFrame(Engine& engine) override;

 private:
  std::unique_ptr<VibrationMotor> motor_;
  VibrationPattern waiting_;
};

}  // namespace engine
