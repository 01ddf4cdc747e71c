/*
 * Checks how scripted and directly posted input turns into touch, mouse and key state, frame by
 * frame. The fixture holds a headless world, adds the input system to its engine and registers a
 * callback that feeds the script before a frame. A test queues its actions first, then steps the
 * world and reads the state that frame left behind.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

using engine::Input;
using engine::ScriptedInput;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input = world.engine().AddSystem<Input>();
    script = std::make_unique<ScriptedInput>(*input);
    // The callback reads script through the captured fixture, so script has to be set before the
    // first Step.
    world.runner().OnBeforeFrame([this](auto) { script->Feed(); });
  }
  // The first touch's phase in each of the next frames ('-' when there is none).
  std::string Phases(int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      // GetTouch(0) is read only when a touch exists. A frame without one still adds a character,
      // so the string's length equals the number of frames.
      if (input->touchCount() == 0) {
        out += '-';
        continue;
      }
      switch (input->GetTouch(0).phase) {
        case TouchPhase::Began: out += 'B'; break;
        case TouchPhase::Moved: out += 'M'; break;
        case TouchPhase::Stationary: out += 'S'; break;
        case TouchPhase::Ended: out += 'E'; break;
        case TouchPhase::Canceled: out += 'C'; break;
      }
    }
    return out;
  }
  engine::TestWorld world;
  Input* input = nullptr;
  std::unique_ptr<ScriptedInput> script;
};

TEST_F(InputTest, TouchPhasesOverPressHoldMoveRelease) {
  script->Press(0, {100, 100});
  script->Hold(0, 2);
  script->Drag(0, {{100, 100}, {100, 160}}, 3);
  script->Hold(0, 1);
  script->Release(0);
  // One press frame, two held, three dragged, one held and one release give eight characters; the
  // last two frames have no touch.
  EXPECT_EQ(Phases(10), "BSSMMMSE--");
  EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, CancelledTouchEndsAsCancelled) {
  script->Press(0, {10, 10});
  script->Cancel(0);
  script->Idle(1);
  EXPECT_EQ(Phases(3), "BC-");
}

TEST_F(InputTest, PressAndReleaseInOneFrameStillBegins) {
  // Both events arrive before a single step, yet Began and Ended must come out in separate frames.
  input->PostTouchDown(3, {5, 5});
  input->PostTouchUp(3, {5, 5});
  EXPECT_EQ(Phases(3), "BE-");
}

TEST_F(InputTest, DragPositionsAndDeltas) {
  script->Press(0, {0, 0});
  script->Drag(0, {{0, 0}, {40, 0}, {40, 40}}, 4);
  // This step uses up the press, so the loop sees just the drag. The path is 80 long, 20 per
  // frame: (20,0), (40,0), (40,20), (40,40).
  world.Step();
  std::vector<glm::vec2> seen;
  for (int i = 0; i < 4; ++i) {
    world.Step();
    seen.push_back(input->GetTouch(0).position);
  }
  EXPECT_EQ(seen.back(), glm::vec2(40, 40));
  EXPECT_EQ(seen[1], glm::vec2(40, 0));
  EXPECT_EQ(input->GetTouch(0).deltaPosition, glm::vec2(0, 20));
}

TEST_F(InputTest, SeveralFingersKeepTheirOrder) {
  script->Press(0, {10, 10});
  script->Idle(2);
  script->Together(1, [](ScriptedInput& s) {
    s.Press(1, {300, 10});
    s.Release(1);
  });
  world.Step();
  EXPECT_EQ(input->touchCount(), 1);
  world.Step();
  ASSERT_EQ(input->touchCount(), 2);
  EXPECT_EQ(input->GetTouch(0).fingerId, 0);
  EXPECT_EQ(input->GetTouch(1).fingerId, 1);
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
  // The ended touch is still listed for this one frame, behind finger 0.
  world.Step();
  EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, MouseButtonAndKeys) {
  struct Frame {
    bool down, held, up;
  };
  script->Press(ScriptedInput::kMouse, {50, 60});
  script->Drag(ScriptedInput::kMouse, {{50, 60}, {90, 60}}, 1);
  script->Release(ScriptedInput::kMouse);
  script->Idle(1);
  // In the release frame up is true and held is already false.
  std::vector<Frame> expected{{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (size_t i = 0; i < expected.size(); ++i) {
    world.Step();
    EXPECT_EQ(input->GetMouseButtonDown(), expected[i].down) << i;
    EXPECT_EQ(input->GetMouseButton(), expected[i].held) << i;
    EXPECT_EQ(input->GetMouseButtonUp(), expected[i].up) << i;
  }
  EXPECT_EQ(input->mousePosition(), glm::vec2(90, 60));
  EXPECT_EQ(input->touchCount(), 0) << "the mouse is not a touch";

  script->Key(engine::KeyCode::Space);
  world.Step();
  EXPECT_TRUE(input->GetKeyDown(engine::KeyCode::Space));
  EXPECT_FALSE(input->GetKeyDown(engine::KeyCode::A));
  world.Step();
  EXPECT_FALSE(input->GetKeyDown(engine::KeyCode::Space)) << "down for one frame only";
}
