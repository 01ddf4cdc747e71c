#pragma once
// A game controller as more keys: its buttons and sticks press the keys the keyboard would, so
// the menus (arrows, Return, Escape) and the arena's keyboard controls (walk, dash, defend, the
// I/J/K/L swipes) work with it unchanged and never bypass the game's own operations. Shells feed
// it the controller's events in their order; it posts key downs and ups to Input.
//
//   left stick, d-pad     arrows (walk; move the menu focus)
//   A                     Return and Space (press the focused button; dash)
//   B, Start              Escape (back a panel; pause)
//   X                     Left Shift (defend, held)
//   Y, right stick up     I (swipe up)        right stick down   K (swipe down)
//   LB, right stick left  J (swipe left)      RB, right stick right  L (swipe right)

#include <array>
#include <vector>

#include "engine/input/input.h"

namespace engine {

enum class GamepadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, Count };

class GamepadKeys {
 public:
  // A stick pressed past this fraction of its travel presses its key; it lets go below the lower one.
  static constexpr float kPressAt = 0.55f;
  static constexpr float kReleaseAt = 0.3f;

  explicit GamepadKeys(Input& input) : input_(&input) {}

  void Button(GamepadButton button, bool down);
  // value -1..1; y grows downward, as controllers report it.
  void Axis(GamepadAxis axis, float value);
  // The controller went away: everything it held is let go.
  void ReleaseAll();

 private:
  // Several controls may hold one key: it goes up when the last lets go.
  void Hold(KeyCode key, int source, bool down);
  void Stick(float value, int negativeSource, int positiveSource, KeyCode negative, KeyCode positive);

  Input* input_;
  // For each key, which of the controller's controls hold it (bit per control).
  std::array<unsigned, size_t(KeyCode::Count)> holders_{};
  std::array<float, size_t(GamepadAxis::Count)> axes_{};
};

}  // namespace engine
