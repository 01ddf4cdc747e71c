/*
 * Feeds scripted touch and mouse input to a lone Swipe component and checks the flags it raises
 * frame by frame. Queued events are posted before each frame, and Flags steps the world once and
 * then reads the result, so each letter group in an expected string stands for one frame. The
 * script and the Swipe keep their state between calls, so the order of presses within a test
 * matters.
 */
#include <gtest/gtest.h>

#include "combat/swipe.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/scripted_input.h"
#include "support/game_world.h"

using engine::ScriptedInput;

namespace {

class SwipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = &engine::Input::Of(world.engine());
    script = std::make_unique<ScriptedInput>(*input);
    world.runner().OnBeforeFrame([this](auto) { script->Feed(); });
    world.Build([&](engine::Engine& e) { swipe = e.CreateObject("Fighter")->AddComponent<Swipe>(); });
    world.Step();  // first frame: Start
  }
  // Flags of one frame as letters: t tap, h hold, l r u d swipes.
  std::string Flags() {
    world.Step();
    std::string out;
    if (swipe->Tap()) out += 't';
    if (swipe->Hold()) out += 'h';
    if (swipe->SwipeLeft()) out += 'l';
    if (swipe->SwipeRight()) out += 'r';
    if (swipe->SwipeUp()) out += 'u';
    if (swipe->SwipeDown()) out += 'd';
    return out.empty() ? "." : out;
  }
  std::string FlagsOver(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) out += Flags() + " ";
    return out;
  }
  GameWorld world;  // 1/60 s frames
  engine::Input* input = nullptr;
  std::unique_ptr<ScriptedInput> script;
  Swipe* swipe = nullptr;
};

// The distance must exceed 40 pixels: 40 gives nothing, 40.01 gives a swipe. It is measured along
// the line of travel, so (30, 30) counts with about 42.4, and equal axes resolve to the vertical
// direction.
TEST_F(SwipeTest, DirectionsAndThreshold) {
  struct Case {
    int finger;
    glm::vec2 travel;
    const char* expected;  // flags of the frame in which the finger reaches its end
  };
  const Case cases[] = {
      {0, {40.0f, 0.0f}, "."},      {0, {40.01f, 0.0f}, "r"},   {0, {-41.0f, 0.0f}, "l"},
      {0, {0.0f, 41.0f}, "u"},      {0, {0.0f, -41.0f}, "d"},   {0, {30.0f, 30.0f}, "u"},
      {0, {-30.0f, -30.0f}, "d"},   {0, {30.0f, -30.0f}, "d"},  {ScriptedInput::kMouse, {0.0f, 50.0f}, "u"},
      {ScriptedInput::kMouse, {-40.0f, 0.0f}, "."},
  };
  for (const Case& c : cases) {
    const glm::vec2 from{500.0f, 300.0f};
    script->Press(c.finger, from);
    script->Drag(c.finger, {from, from + c.travel}, 1);
    script->Release(c.finger);
    EXPECT_EQ(Flags(), "t");
    EXPECT_EQ(Flags(), c.expected) << c.travel.x << "," << c.travel.y << " finger " << c.finger;
    // Runs the release frame, so the next case starts with a fresh press.
    Flags();
  }
}

TEST_F(SwipeTest, HoldWaitsForTheDelayThenEveryStationaryFrame) {
  // 0.03 s frames keep the countdown off exact boundaries. The first press of a run waits 0.05 s.
  world.runner().frameTime(0.03f);
  script->Press(0, {100, 100});
  script->Hold(0, 4);
  // The press frame does not count down. The stationary frames take 0.05 to 0.02 and then to
  // -0.01, so the second of them is the first to raise hold.
  EXPECT_EQ(FlagsOver(5), "t . h h h ");
  // A finger held but reported as moving raises none; jitter under the threshold.
  script->Drag(0, {{100, 100}, {105, 100}}, 2);
  EXPECT_EQ(FlagsOver(2), ". . ");
  script->Release(0);
  EXPECT_EQ(Flags(), ".");
  // Every later press waits 0.1 s.
  script->Press(0, {100, 100});
  script->Hold(0, 6);
  // Here 0.1 falls to 0.07, 0.04, 0.01 and then -0.02, so hold starts on the fourth stationary
  // frame.
  EXPECT_EQ(FlagsOver(7), "t . . . h h h ");
}

// The swipe fires at 50 pixels and ends the drag although the finger stays down. The further 150
// pixels and the ten still frames must raise neither another swipe nor a hold.
TEST_F(SwipeTest, OnePressGivesOneSwipe) {
  script->Press(0, {100, 100});
  script->Drag(0, {{100, 100}, {100, 150}}, 1);
  script->Drag(0, {{100, 150}, {100, 300}}, 3);
  script->Hold(0, 10);
  EXPECT_EQ(FlagsOver(15), "t u . . . . . . . . . . . . . ");
  EXPECT_FALSE(swipe->isDraging);
  EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(0.0f));
}

TEST_F(SwipeTest, TouchAndMouseTogetherActAsOnePressWithTheTouchPositionWinning) {
  input->PostMouseButton(true, {0, 0});
  input->PostTouchDown(0, {200, 200});
  EXPECT_EQ(Flags(), "t");
  EXPECT_EQ(swipe->startTouch, glm::vec2(200, 200));
  input->PostMouseMove({10, 10});
  input->PostTouchMove(0, {200, 230});
  Flags();
  // The mouse alone would give (10, 10). The 30 pixels stay under the threshold, so no swipe
  // clears the delta before it is read.
  EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(0, 30)) << "the touch is read last";
}

TEST_F(SwipeTest, CancelResetsAndAFrameWithoutInputLowersEverything) {
  script->Press(0, {100, 100});
  script->Cancel(0);
  EXPECT_EQ(FlagsOver(2), "t . ");
  EXPECT_FALSE(swipe->isDraging);
  // A cancelled press also restores the hold countdown, so the next press does not inherit a
  // partly used one.
  EXPECT_FLOAT_EQ(swipe->durationBeforeHold, Swipe::kHoldDelay);
  EXPECT_EQ(FlagsOver(3), ". . . ");
  EXPECT_EQ(swipe->SwipeDelta(), glm::vec2(0.0f));
}

}  // namespace
