/*
 * Turns a number of frames, a length of time or a condition into engine frames run one after
 * another at the fixed frame time.
 */
#include "engine/backends/headless/headless_runner.h"

#include <cmath>

namespace engine {

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (beforeFrame_) beforeFrame_(engine_.time().frameCount() + 1);
    engine_.RunFrame(frameTime_);
  }
}

void HeadlessRunner::StepSeconds(double seconds) {
  // Rounded to the nearest frame: at 1/60 s per frame, 0.05 s gives 3 frames, and 0.001 s rounds
  // to 0 but still runs 1.
  const int frames = std::max(1, int(std::llround(seconds / double(frameTime_))));
  Step(frames);
}

bool HeadlessRunner::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Step();
  }
  // Checked once more so that a condition met by the last frame counts.
  return condition();
}

}  // namespace engine
