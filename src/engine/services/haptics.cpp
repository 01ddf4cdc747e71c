/*
 * Merges a frame's vibration requests: Vibrate keeps the pattern with the longest total on time in
 * waiting_, and EndFrame plays it and empties waiting_ for the next frame.
 */
#include "engine/services/haptics.h"

namespace engine {

namespace {
int TimeOn(const VibrationPattern& pattern) {
  int on = 0;
  // Even places hold the on times: {30, 50, 20} gives 50.
  for (std::size_t i = 0; i < pattern.size(); i += 2) on += pattern[i];
  return on;
}
}  // namespace

Haptics& Haptics::Of(Engine& engine) {
  if (Haptics* haptics = engine.GetSystem<Haptics>()) return *haptics;
  return *engine.AddSystem<Haptics>(nullptr);
}

Haptics& Haptics::Install(Engine& engine, std::unique_ptr<VibrationMotor> motor) {
  if (Haptics* haptics = engine.GetSystem<Haptics>()) {
    haptics->motor_ = std::move(motor);
    return *haptics;
  }
  return *engine.AddSystem<Haptics>(std::move(motor));
}

void Haptics::Vibrate(VibrationPattern pattern) {
  // Of equally long requests the first stays, and a pattern with no on time is dropped.
  if (!motor_ || TimeOn(pattern) <= TimeOn(waiting_)) return;
  waiting_ = std::move(pattern);
}

void Haptics::EndFrame(Engine&) {
  if (waiting_.empty()) return;
  if (motor_) motor_->Vibrate(waiting_);
  waiting_.clear();
}

}  // namespace engine
