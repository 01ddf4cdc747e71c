/*
 * Checks that Haptics gathers the vibration requests of a frame and gives its motor only the
 * strongest when the frame ends, and that it copes with having no motor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backends/headless/test_world.h"
#include "engine/services/haptics.h"

namespace {

using engine::Haptics;
using engine::VibrationPattern;

TEST(HapticsTest, TheStrongestRequestOfAFramePlaysOnceAtItsEnd) {
  engine::TestWorld world;
  auto motor = std::make_unique<engine::RecordingVibrationMotor>();
  // Ownership moves into Haptics on the next line; this pointer is how the test still sees what
  // was played.
  const engine::RecordingVibrationMotor* played = motor.get();
  Haptics& haptics = Haptics::Install(world.engine(), std::move(motor));
  EXPECT_TRUE(haptics.supported());

  struct Frame {
    std::vector<VibrationPattern> asked;
    VibrationPattern plays;  // empty: nothing
  };
  const Frame frames[] = {
      {{{20}, {30, 40, 30}, {50}}, {30, 40, 30}},  // 60 ms on beats 50 and 20; the pause does not count
      {{{50}, {20}}, {50}},
      {{}, {}},
      {{{0}}, {}},
  };
  // Runs on over all frames and ends at 2: the frame without requests and the one with a pattern
  // of length 0 add nothing.
  std::size_t expected = 0;
  for (const Frame& frame : frames) {
    for (const VibrationPattern& pattern : frame.asked) haptics.Vibrate(pattern);
    EXPECT_EQ(played->played().size(), expected) << "nothing plays before the frame ends";
    world.Step(1);
    if (!frame.plays.empty()) ++expected;
    ASSERT_EQ(played->played().size(), expected);
    if (!frame.plays.empty()) {
      EXPECT_EQ(played->played().back(), frame.plays);
    }
  }
}

TEST(HapticsTest, WithoutAMotorRequestsDoNothing) {
  engine::TestWorld world;
  Haptics& haptics = Haptics::Of(world.engine());
  EXPECT_FALSE(haptics.supported());
  haptics.Vibrate({40});
  world.Step(1);
  EXPECT_EQ(&Haptics::Of(world.engine()), &haptics) << "the same system every time";
}

}  // namespace
