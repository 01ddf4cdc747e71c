/*
 * Checks the layer that turns gamepad buttons and sticks into the keyboard keys the game reads. A
 * test feeds a control change to GamepadKeys, steps the world by one frame, and then asks Input
 * about the key. The step is needed because the key state is read as of a frame. Beyond the plain
 * mapping, the tests cover sticks that hover near the threshold, keys held by two controls at once
 * and a release of everything.
 */
#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/input/gamepad_keys.h"
#include "engine/input/input.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

// The order of the members matters: input is taken from world, and keys is built on input, and C++
// initialises them in the order they are declared.
struct Pad {
  engine::TestWorld world;
  engine::Input& input = engine::Input::Of(world.engine());
  engine::GamepadKeys keys{input};
  // The keys as the next frame sees them.
  void Frame() { world.Step(); }
};

TEST(GamepadKeysTest, ButtonsPressTheKeysTheGameKnows) {
  const struct {
    GamepadButton button;
    std::vector<KeyCode> keys;
  } cases[] = {{GamepadButton::A, {KeyCode::Return, KeyCode::Space}},
               {GamepadButton::B, {KeyCode::Escape}},
               {GamepadButton::Start, {KeyCode::Escape}},
               {GamepadButton::X, {KeyCode::LeftShift}},
               {GamepadButton::Y, {KeyCode::I}},
               {GamepadButton::LeftShoulder, {KeyCode::J}},
               {GamepadButton::RightShoulder, {KeyCode::L}},
               {GamepadButton::DpadUp, {KeyCode::Up}},
               {GamepadButton::DpadDown, {KeyCode::Down}},
               {GamepadButton::DpadLeft, {KeyCode::Left}},
               {GamepadButton::DpadRight, {KeyCode::Right}}};
  for (const auto& c : cases) {
    // A fresh world for each case keeps keys from carrying over; B and Start, for one, both press
    // Escape.
    Pad pad;
    pad.keys.Button(c.button, true);
    pad.Frame();
    for (KeyCode key : c.keys) {
      EXPECT_TRUE(pad.input.GetKeyDown(key)) << int(c.button);
      EXPECT_TRUE(pad.input.GetKey(key));
    }
    pad.Frame();
    for (KeyCode key : c.keys) {
      EXPECT_FALSE(pad.input.GetKeyDown(key)) << "went down once";
      EXPECT_TRUE(pad.input.GetKey(key)) << "held while the button is";
    }
    pad.keys.Button(c.button, false);
    pad.Frame();
    for (KeyCode key : c.keys) EXPECT_FALSE(pad.input.GetKey(key));
  }
}

TEST(GamepadKeysTest, SticksPressPastAThresholdAndLetGoBelowALowerOne) {
  const struct {
    GamepadAxis axis;
    // The sign of the push. On the vertical axes -1 is up and 1 is down.
    float direction;
    KeyCode key;
  } cases[] = {{GamepadAxis::LeftX, -1, KeyCode::Left},  {GamepadAxis::LeftX, 1, KeyCode::Right},
               {GamepadAxis::LeftY, -1, KeyCode::Up},    {GamepadAxis::LeftY, 1, KeyCode::Down},
               {GamepadAxis::RightX, -1, KeyCode::J},    {GamepadAxis::RightX, 1, KeyCode::L},
               {GamepadAxis::RightY, -1, KeyCode::I},    {GamepadAxis::RightY, 1, KeyCode::K}};
  for (const auto& c : cases) {
    Pad pad;
    // From rest 0.4 is too little to press, but after 0.8 the same 0.4 is enough to hold, and 0.1
    // lets go. The press threshold thus lies between 0.4 and 0.8 and the release threshold between
    // 0.1 and 0.4, and a stick trembling around one of them does not repeat the key.
    pad.keys.Axis(c.axis, 0.4f * c.direction);
    pad.Frame();
    EXPECT_FALSE(pad.input.GetKey(c.key)) << "a light touch presses nothing";
    pad.keys.Axis(c.axis, 0.8f * c.direction);
    pad.Frame();
    EXPECT_TRUE(pad.input.GetKeyDown(c.key)) << int(c.key);
    pad.keys.Axis(c.axis, 0.4f * c.direction);
    pad.Frame();
    EXPECT_TRUE(pad.input.GetKey(c.key)) << "still held above the lower threshold";
    EXPECT_FALSE(pad.input.GetKeyDown(c.key)) << "no second press from a wobble";
    pad.keys.Axis(c.axis, 0.1f * c.direction);
    pad.Frame();
    EXPECT_FALSE(pad.input.GetKey(c.key));
  }
}

TEST(GamepadKeysTest, AKeyHeldByTwoControlsGoesUpWithTheLast) {
  Pad pad;
  pad.keys.Button(GamepadButton::DpadLeft, true);
  // Left is now held twice, by the pad and by the stick, so one release must not lift it.
  pad.keys.Axis(GamepadAxis::LeftX, -0.9f);
  pad.Frame();
  pad.keys.Button(GamepadButton::DpadLeft, false);
  pad.Frame();
  EXPECT_TRUE(pad.input.GetKey(KeyCode::Left)) << "the stick still holds it";
  pad.keys.Axis(GamepadAxis::LeftX, 0.0f);
  pad.Frame();
  EXPECT_FALSE(pad.input.GetKey(KeyCode::Left));

  // A controller pulled out lets go of everything.
  pad.keys.Button(GamepadButton::X, true);
  pad.keys.Axis(GamepadAxis::LeftX, 1.0f);
  pad.Frame();
  // One button and one stick are held, so both kinds of control must be let go.
  pad.keys.ReleaseAll();
  pad.Frame();
  EXPECT_FALSE(pad.input.GetKey(KeyCode::LeftShift));
  EXPECT_FALSE(pad.input.GetKey(KeyCode::Right));
  // The same full push as before the release. It counts as a new press only if ReleaseAll has also
  // forgotten that the stick was holding the key.
  pad.keys.Axis(GamepadAxis::LeftX, 1.0f);
  pad.Frame();
  EXPECT_TRUE(pad.input.GetKeyDown(KeyCode::Right)) << "a controller plugged in again works afresh";
}

}  // namespace
