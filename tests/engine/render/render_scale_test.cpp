/*
 * Checks how RenderScale picks a resolution scale from the device ratio and then adapts it to
 * measured frame times. Tests feed simulated frame intervals through AddFrame, so no real time
 * passes. The scale object remembers what it was fed, so successive stretches build on each other
 * and their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/render_scale.h"

using engine::RenderScale;

namespace {

// Feeds `seconds` of frames at `intervalMs` and returns the scale afterwards.
float Feed(RenderScale& scale, double intervalMs, double seconds) {
  // The number of frames follows from the interval: 3.1 seconds at 40 ms makes 78 calls.
  for (double t = 0.0; t < seconds * 1000.0; t += intervalMs) scale.AddFrame(intervalMs);
  return scale.scale();
}

TEST(RenderScaleTest, StartsAtTheDeviceRatioCappedAtTwo) {
  struct Case {
    float ratio;
    float start;
  };
  // Ratios under 1 are kept as they are, but 0 is no usable ratio and starts at 1.
  for (const Case& c : {Case{1.0f, 1.0f}, Case{1.5f, 1.5f}, Case{2.0f, 2.0f}, Case{2.625f, 2.0f}, Case{3.0f, 2.0f},
                        Case{0.75f, 0.75f}, Case{0.0f, 1.0f}}) {
    SCOPED_TRACE(c.ratio);
    EXPECT_EQ(RenderScale(c.ratio).scale(), c.start);
  }
}

// Each stretch: frames at an interval for some seconds, then the scale expected.
TEST(RenderScaleTest, StepsDownWhileFramesRunLongAndUpWhileTheyAreShort) {
  struct Stretch {
    double intervalMs;
    double seconds;
    float scale;
  };
  struct Case {
    const char* name;
    float ratio;
    std::vector<Stretch> stretches;
  };
  // Steps are 0.25 apart. A ratio of 1.8 drops to 1.75, not 1.55, and climbs back to 1.8, not 2.
  // Stretches run slightly over three or five seconds so that the step has surely been taken.
  const Case cases[] = {
      {"short frames keep the ceiling", 3.0f, {{16.7, 30, 2.0f}}},
      {"a second or two of long frames is not enough", 3.0f, {{50, 2.5, 2.0f}, {16.7, 5, 2.0f}}},
      {"long frames step down every three seconds, never below 1", 3.0f,
       {{50, 3.2, 1.75f}, {50, 3, 1.5f}, {50, 6, 1.0f}, {100, 20, 1.0f}}},
      {"short frames step back up after five seconds", 2.0f, {{40, 6.1, 1.5f}, {16.7, 5.2, 1.75f}, {16.7, 5, 2.0f}}},
      {"a ratio between steps is its own ceiling", 1.8f, {{40, 3.1, 1.75f}, {16.7, 5.1, 1.8f}}},
      {"a ratio of 1 has nowhere to go", 1.0f, {{100, 10, 1.0f}}},
      {"frames longer than a quarter second are no frames", 2.0f, {{400, 30, 2.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScale scale(c.ratio);
    for (const Stretch& s : c.stretches) EXPECT_FLOAT_EQ(Feed(scale, s.intervalMs, s.seconds), s.scale);
  }
}

TEST(RenderScaleTest, MedianIgnoresOneLongFrameInASecond) {
  RenderScale scale(2.0f);
  for (int second = 0; second < 10; ++second) {
    for (int i = 0; i < 55; ++i) scale.AddFrame(16.7);
    // The long frame lifts the mean of these 56 frames to about 18.5 ms, while their median stays
    // at 16.7 ms.
    scale.AddFrame(120.0);
  }
  EXPECT_EQ(scale.scale(), 2.0f);
}

// A step up that frames cannot keep falls back, and waits twice as long before the next try.
TEST(RenderScaleTest, AStepUpThatFailsIsTriedAgainOnlyAfterALongerGoodSpell) {
  RenderScale scale(2.0f);
  Feed(scale, 40, 3.1);
  ASSERT_EQ(scale.scale(), 1.75f);
  std::vector<double> raisedAfter;  // seconds of short frames before each step up
  for (int attempt = 0; attempt < 3; ++attempt) {
    double seconds = 0.0;
    // The limit of 200 seconds ends the loop if the scale never rises; the assertion after it then
    // fails instead of the test hanging.
    while (scale.scale() == 1.75f && seconds < 200.0) {
      Feed(scale, 16.7, 1.0);
      seconds += 1.0;
    }
    raisedAfter.push_back(seconds);
    ASSERT_EQ(scale.scale(), 2.0f);
    // 4.1 seconds is enough for one step down but not for a second, so each attempt starts from
    // 1.75 again.
    Feed(scale, 40, 4.1);  // too much at 2: back down
    ASSERT_EQ(scale.scale(), 1.75f);
  }
  EXPECT_LT(raisedAfter[0], raisedAfter[1]);
  EXPECT_LT(raisedAfter[1], raisedAfter[2]);
  // The wait is counted in whole seconds, so a spell of five seconds may be noted as six.
  EXPECT_LE(raisedAfter[0], 6.0);
}

TEST(RenderScaleTest, ANewDeviceRatioStartsAgainFromItsCeiling) {
  RenderScale scale(3.0f);
  Feed(scale, 50, 10);
  ASSERT_LT(scale.scale(), 2.0f);
  scale.devicePixelRatio(1.5f);
  EXPECT_EQ(scale.scale(), 1.5f);
  // A negative ratio leaves the current scale alone, rather than resetting it to 1.
  scale.devicePixelRatio(-1.0f);
  EXPECT_EQ(scale.scale(), 1.5f);
}

}  // namespace
