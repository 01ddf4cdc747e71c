/*
 * Turns measured frame intervals into a drawing scale. Intervals collect until they fill a window,
 * the window's median is judged long, short or neither, and enough like windows in a row move the
 * scale one step. A window that is neither breaks both runs.
 */
#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderScale::Ceiling() const { return std::max(std::min(devicePixelRatio_, kMaxScale), 0.25f); }

float RenderScale::Floor() const { return std::min(kMinScale, Ceiling()); }

void RenderScale::devicePixelRatio(float ratio) {
  if (!(ratio > 0.0f) || ratio == devicePixelRatio_) return;
  devicePixelRatio_ = ratio;
  scale_ = Ceiling();
  window_.clear();
  windowMs_ = 0.0;
  longWindows_ = shortWindows_ = 0;
  shortWindowsToRaise_ = kShortWindowsToRaise;
  windowsSinceRaise_ = -1;
}

bool RenderScale::AddFrame(double intervalMs) {
  if (!(intervalMs > 0.0) || intervalMs >= kIgnoredIntervalMs) return false;
  window_.push_back(intervalMs);
  windowMs_ += intervalMs;
  if (windowMs_ < kWindowMs) return false;
  auto middle = window_.begin() + std::ptrdiff_t(window_.size() / 2);
  std::nth_element(window_.begin(), middle, window_.end());
  const double median = *middle;
  window_.clear();
  windowMs_ = 0.0;
  changed_ = false;
  Judge(median);
  return changed_;
}

void RenderScale::Judge(double medianMs) {
  // A raise stays on trial for ten windows; a step down within them marks it as failed.
  if (windowsSinceRaise_ >= 0 && ++windowsSinceRaise_ > kFailedRaiseWindows) windowsSinceRaise_ = -1;
  const bool longFrames = medianMs > kLongFrameMs;
  const bool shortFrames = medianMs <= kShortFrameMs;
  longWindows_ = longFrames ? longWindows_ + 1 : 0;
  shortWindows_ = shortFrames ? shortWindows_ + 1 : 0;
  if (longWindows_ >= kLongWindowsToLower && scale_ > Floor()) {
    // Each failed raise doubles the wait before the next: 5 short windows, then 10, 20, 40 and at
    // most 80.
    if (windowsSinceRaise_ >= 0) shortWindowsToRaise_ = std::min(shortWindowsToRaise_ * 2, kMaxShortWindowsToRaise);
    windowsSinceRaise_ = -1;
    // Down to the step below (the ceiling itself may lie between steps, 1.75 under 1.8).
    const float below = std::ceil(scale_ / kStep - 1.0f - 1e-4f) * kStep;
    // From 1.75, 1.75 / 0.25 - 1 is 6, which gives 1.5; the 1e-4 stops a result rounded just above
    // 6 from becoming 7, the same step again.
    scale_ = std::max(below, Floor());
    longWindows_ = 0;
    changed_ = true;
  } else if (shortWindows_ >= shortWindowsToRaise_ && scale_ < Ceiling()) {
    scale_ = std::min(scale_ + kStep, Ceiling());
    shortWindows_ = 0;
    windowsSinceRaise_ = 0;
    changed_ = true;
  }
}

}  // namespace engine
