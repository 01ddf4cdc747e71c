#pragma once
// Picks how many device pixels the game draws per page (CSS) pixel. A phone's full density costs
// seven million pixels a frame at a ratio of 3, so it starts at the device ratio capped at 2, steps
// down towards 1 while frames run long for several seconds and back up while they are short. A
// step up that soon proves too much is tried again only after a longer good spell each time, so
// the scale settles instead of swinging. Fed with measured frame intervals; owns no clock.

#include <vector>

namespace engine {

class RenderScale {
 public:
  static constexpr float kMaxScale = 2.0f;
  static constexpr float kMinScale = 1.0f;
  static constexpr float kStep = 0.25f;
  // A frame interval above this is long (below 50 frames a second); at or below the short one it
  // leaves room to spare on a 60 Hz screen.
  static constexpr double kLongFrameMs = 20.0;
  static constexpr double kShortFrameMs = 17.5;
  // Frames are judged a second at a time, by the median interval, so a single hitch counts for
  // nothing; an interval this long (a tab in the background, a debugger) is not a frame at all.
  static constexpr double kWindowMs = 1000.0;
  static constexpr double kIgnoredIntervalMs = 250.0;
  static constexpr int kLongWindowsToLower = 3;
  static constexpr int kShortWindowsToRaise = 5;
  static constexpr int kMaxShortWindowsToRaise = 80;
  // A step up followed by a step down within this many windows was one step too many.
  static constexpr int kFailedRaiseWindows = 10;

  explicit RenderScale(float devicePixelRatio = 1.0f)
      : devicePixelRatio_(devicePixelRatio > 0.0f ? devicePixelRatio : 1.0f), scale_(Ceiling()) {}

  // The scale to draw at: between min(ratio, 1) and min(ratio, 2), in steps of kStep below the top.
  float scale() const { return scale_; }
  float devicePixelRatio() const { return devicePixelRatio_; }
  // The page moved to another screen or was zoomed: start again from the new ceiling.
  void devicePixelRatio(float ratio);

  // One frame's interval in milliseconds. True when the scale changed.
  bool AddFrame(double intervalMs);

 private:
  float Ceiling() const;
  float Floor() const;
  void Judge(double medianMs);

  float devicePixelRatio_ = 1.0f;
  float scale_ = 1.0f;
  std::vector<double> window_;
  double windowMs_ = 0.0;
  int longWindows_ = 0;
  int shortWindows_ = 0;
  int shortWindowsToRaise_ = kShortWindowsToRaise;
  int windowsSinceRaise_ = -1;  // -1: no step up is on trial
  bool changed_ = false;
};

}  // namespace engine
