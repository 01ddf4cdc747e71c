/*
 * Turns controller buttons and stick positions into key downs and ups posted to Input. Button, and
 * Axis by way of Stick, both end in Hold, which records in holders_ which controls hold a key and
 * posts only when the first takes it or the last lets go. Stick reads those same bits back to
 * choose its threshold, and ReleaseAll clears them.
 */
#include "engine/input/gamepad_keys.h"


namespace engine {

namespace {

// Every control that can hold a key gets its own bit; the sticks' halves come after the buttons.
constexpr int kButtonSources = int(GamepadButton::Count);
// Buttons take bits 0 to 11 and the stick halves 12 to 19; every source must stay within the width
// of the unsigned in holders_.
enum StickSource : int {
  kLeftStickLeft = kButtonSources,
  kLeftStickRight,
  kLeftStickUp,
  kLeftStickDown,
  kRightStickLeft,
  kRightStickRight,
  kRightStickUp,
  kRightStickDown,
};

// Up to two keys per button; Unknown fills the rest.
using ButtonKeys = std::array<KeyCode, 2>;
ButtonKeys KeysOf(GamepadButton button) {
  switch (button) {
    case GamepadButton::A: return {KeyCode::Return, KeyCode::Space};
    case GamepadButton::B: return {KeyCode::Escape, KeyCode::Unknown};
    case GamepadButton::Start: return {KeyCode::Escape, KeyCode::Unknown};
    case GamepadButton::X: return {KeyCode::LeftShift, KeyCode::Unknown};
    case GamepadButton::Y: return {KeyCode::I, KeyCode::Unknown};
    case GamepadButton::LeftShoulder: return {KeyCode::J, KeyCode::Unknown};
    case GamepadButton::RightShoulder: return {KeyCode::L, KeyCode::Unknown};
    case GamepadButton::DpadUp: return {KeyCode::Up, KeyCode::Unknown};
    case GamepadButton::DpadDown: return {KeyCode::Down, KeyCode::Unknown};
    case GamepadButton::DpadLeft: return {KeyCode::Left, KeyCode::Unknown};
    case GamepadButton::DpadRight: return {KeyCode::Right, KeyCode::Unknown};
    // Back has no key: the two Unknowns returned below make Button skip it.
    case GamepadButton::Back:
    case GamepadButton::Count: break;
  }
  return {KeyCode::Unknown, KeyCode::Unknown};
}

}  // namespace

void GamepadKeys::Hold(KeyCode key, int source, bool down) {
  unsigned& holders = holders_[size_t(key)];
  const unsigned bit = 1u << unsigned(source);
  const bool wasHeld = holders != 0;
  holders = down ? (holders | bit) : (holders & ~bit);
  // With Left already held by the d-pad, pushing the stick left only adds a bit; a repeated down
  // from one control posts nothing either.
  if (!wasHeld && holders != 0) input_->PostKeyDown(key);
  if (wasHeld && holders == 0) input_->PostKeyUp(key);
}

void GamepadKeys::Button(GamepadButton button, bool down) {
  for (KeyCode key : KeysOf(button))
    if (key != KeyCode::Unknown) Hold(key, int(button), down);
}

void GamepadKeys::Stick(float value, int negativeSource, int positiveSource, KeyCode negative, KeyCode positive) {
  const bool negativeHeld = (holders_[size_t(negative)] >> unsigned(negativeSource)) & 1u;
  const bool positiveHeld = (holders_[size_t(positive)] >> unsigned(positiveSource)) & 1u;
  // From rest, -0.4 does not press, but after -0.6 it keeps the key held until the value reaches
  // -0.3. The gap stops a stick trembling near one threshold from pressing again and again.
  Hold(negative, negativeSource, negativeHeld ? value < -kReleaseAt : value <= -kPressAt);
  Hold(positive, positiveSource, positiveHeld ? value > kReleaseAt : value >= kPressAt);
}

void GamepadKeys::Axis(GamepadAxis axis, float value) {
  axes_[size_t(axis)] = value;
  switch (axis) {
    case GamepadAxis::LeftX: Stick(value, kLeftStickLeft, kLeftStickRight, KeyCode::Left, KeyCode::Right); break;
    case GamepadAxis::LeftY: Stick(value, kLeftStickUp, kLeftStickDown, KeyCode::Up, KeyCode::Down); break;
    case GamepadAxis::RightX: Stick(value, kRightStickLeft, kRightStickRight, KeyCode::J, KeyCode::L); break;
    case GamepadAxis::RightY: Stick(value, kRightStickUp, kRightStickDown, KeyCode::I, KeyCode::K); break;
    case GamepadAxis::Count: break;
  }
}

void GamepadKeys::ReleaseAll() {
  for (size_t key = 0; key < holders_.size(); ++key)
    if (holders_[key] != 0) {
      // With the bits cleared, a button release arriving later finds no holder and posts no second
      // key up.
      holders_[key] = 0;
      input_->PostKeyUp(KeyCode(key));
    }
  axes_.fill(0.0f);
}

}  // namespace engine
