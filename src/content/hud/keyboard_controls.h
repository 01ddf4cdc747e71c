#pragma once
// The desktop keyboard as a second way to press the arena's controls: A/D or the arrows walk,
// Space dashes, Shift or S holds the defence, I/K/J/L draw a short swipe through the input
// snapshot as a finger would. The back action (Escape) during play presses the pause button: the
// HUD's focus scope calls PressPause; the pause screen's own scope resumes. On the HUD's canvas.

#include <deque>
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/input/input.h"

namespace engine::ui {
class Button;
}

class CharacterManager;
class PauseMenu;
class Player;

class KeyboardControls : public engine::Behaviour {
  ENGINE_COMPONENT(KeyboardControls)

 public:
  // A finger id no touch screen hands out, for the swipes the attack keys draw.
  static constexpr int kSwipeFingerId = engine::Touch::kFirstDrawnFinger + 1;
  static constexpr float kSwipeLengthPixels = 60.0f;
  static constexpr int kSwipeMoveFrames = 3;
  // Attack keys pressed while a swipe is being drawn wait their turn, up to this many.
  static constexpr std::size_t kMaxQueuedSwipes = 2;

  engine::Ref<CharacterManager> characterManager;
  engine::Ref<Player> player;
  engine::Ref<PauseMenu> pauseMenu;
  // The HUD's pause button: Escape presses it only where a finger could.
  engine::Ref<engine::ui::Button> pauseButton;

  // Every frame; presses are ignored while the match is frozen, releases never are.
  void Update() override;
  // Presses the pause button, only where a finger could press it.
  void PressPause();

 private:
  void UpdateWalking(bool frozen);
  void UpdateDefence(bool frozen);
  bool PauseButtonReachable();
  void QueueSwipes();
  void DrawSwipe();
  glm::vec2 ScreenCentre();

  int walkDirection_ = 0;  // -1 left, 0 standing, 1 right
  bool defending_ = false;
  std::deque<glm::vec2> queuedSwipes_;
  // The swipe being drawn: frames posted so far (-1 none), its direction and start.
  int swipeFrame_ = -1;
  glm::vec2 swipeDirection_{0.0f};
  glm::vec2 swipeStart_{0.0f};
};
