/*
 * Turns the state of the keys into the arena's controls once a frame. Walking, dashing and the
 * defence become direct calls on the character manager and the player, while attack keys become
 * directions in a short queue that is played back as posted touches, one step a frame. The walk
 * direction and the defence flag remember what was last asked for, so a call goes out only on a
 * change. Pausing stands apart from Update: PressPause invokes the pause button's own click event.
 */
#include "content/hud/keyboard_controls.h"

#include "combat/character_manager.h"
#include "combat/player.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "match/pause_menu.h"

using engine::KeyCode;

namespace {

bool AnyHeld(const engine::Input& input, std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys)
    if (input.GetKey(key)) return true;
  return false;
}

bool AnyDown(const engine::Input& input, std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys)
    if (input.GetKeyDown(key)) return true;
  return false;
}

// An initializer_list does not own its elements; at namespace scope the arrays behind these lists
// live as long as the program.
constexpr std::initializer_list<KeyCode> kLeftKeys{KeyCode::A, KeyCode::Left};
constexpr std::initializer_list<KeyCode> kRightKeys{KeyCode::D, KeyCode::Right};
constexpr std::initializer_list<KeyCode> kDefenceKeys{KeyCode::LeftShift, KeyCode::RightShift, KeyCode::S};

}  // namespace

void KeyboardControls::Update() {
  // Keys a screen took this frame (Return or A on its button, Escape) are not the match's too.
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Of(engine());
  const bool frozen = time().timeScale() <= 0.0f || (events && events->navigator().tookKeys());
  UpdateWalking(frozen);
  UpdateDefence(frozen);
  if (!frozen) QueueSwipes();
  // Runs even while frozen, so a swipe already begun still gets its touch up and the finger is not
  // left down.
  DrawSwipe();
}

// With A held, pressing D turns the walk from -1 to 1, and releasing D turns it back to -1. If
// both are pressed in the same frame, right wins. While frozen, letting go of the walking key
// gives 0 even if the other is held.
void KeyboardControls::UpdateWalking(bool frozen) {
  const engine::Input& input = engine::Input::Of(engine());
  const bool left = AnyHeld(input, kLeftKeys);
  const bool right = AnyHeld(input, kRightKeys);
  int wanted = walkDirection_;
  // The key pressed last wins; letting it go falls back on the other one if it is still held.
  if (!frozen && AnyDown(input, kRightKeys))
    wanted = 1;
  else if (!frozen && AnyDown(input, kLeftKeys))
    wanted = -1;
  else if (walkDirection_ == 1 && !right)
    wanted = left && !frozen ? -1 : 0;
  else if (walkDirection_ == -1 && !left)
    wanted = right && !frozen ? 1 : 0;
  if (wanted == walkDirection_) return;
  walkDirection_ = wanted;
  if (!characterManager) return;
  if (wanted == 1)
    characterManager->WalkRight();
  else if (wanted == -1)
    characterManager->WalkLeft();
  else
    characterManager->StopMoving();
}

// The flag pairs each start with one reset. Any of the keys keeps the defence up, so going from
// Shift to S without a gap does not interrupt it.
void KeyboardControls::UpdateDefence(bool frozen) {
  const engine::Input& input = engine::Input::Of(engine());
  // A key pressed while frozen (the tutorial's halt asks for it) holds the defence once time runs.
  if (!defending_ && !frozen && AnyHeld(input, kDefenceKeys)) {
    defending_ = true;
    if (player) player->DefenceMoveWrapper();
  } else if (defending_ && !AnyHeld(input, kDefenceKeys)) {
    defending_ = false;
    if (player) player->ResetDefenceMoveWrapper();
  }
}

void KeyboardControls::PressPause() {
  if (!pauseMenu) {
    log().Warning("KeyboardControls: no PauseMenu to open");
    return;
  }
  // Goes through the button's event, so whatever is wired there runs, such as the tutorial's
  // PauseTutorial. The reachability test also covers a null button.
  if (PauseButtonReachable()) pauseButton->onClick().Invoke(log());
}

// The button is shown and interactable, and nothing drawn over it (the game-over screen) takes
// the touches at its centre.
bool KeyboardControls::PauseButtonReachable() {
  engine::ui::Button* button = pauseButton.get();
  if (!button || !button->interactable() || !button->isActiveAndEnabled()) return false;
  const engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(engine());
  const auto* rect = dynamic_cast<const engine::RectTransform*>(button->transform());
  if (!ui || !rect) return false;
  // The rectangle's centre is in the button's own space and must be transformed before the
  // raycast.
  const glm::vec2 centre(rect->TransformPoint(glm::vec3(rect->rect().center(), 0.0f)));
  const engine::ui::Graphic* top = ui->Raycast(centre);
  // The hit may be a picture on a child of the button, which counts as the button too.
  return top && (top->gameObject() == button->gameObject() ||
                 top->gameObject()->transform()->IsChildOf(button->gameObject()->transform()));
}

void KeyboardControls::QueueSwipes() {
  const engine::Input& input = engine::Input::Of(engine());
  if (input.GetKeyDown(KeyCode::Space) && characterManager) characterManager->Dash();
  const std::pair<KeyCode, glm::vec2> attacks[] = {
      {KeyCode::I, {0, 1}}, {KeyCode::K, {0, -1}}, {KeyCode::J, {-1, 0}}, {KeyCode::L, {1, 0}}};
  // Presses beyond the limit are dropped. With no swipe under way, DrawSwipe takes the new
  // direction in this same frame.
  for (const auto& [key, direction] : attacks)
    if (input.GetKeyDown(key) && queuedSwipes_.size() < kMaxQueuedSwipes) queuedSwipes_.push_back(direction);
}

// Posts one step of the swipe for the next frame: down, kSwipeMoveFrames moves, up.
void KeyboardControls::DrawSwipe() {
  engine::Input& input = engine::Input::Of(engine());
  if (swipeFrame_ < 0) {
    if (queuedSwipes_.empty()) return;
    swipeDirection_ = queuedSwipes_.front();
    queuedSwipes_.pop_front();
    swipeStart_ = ScreenCentre();
    input.PostTouchDown(kSwipeFingerId, swipeStart_);
    swipeFrame_ = 0;
    return;
  }
  // One swipe spans five frames: down at the start, moves at 20, 40 and 60 pixels, then up at 60.
  // The next queued swipe begins a frame later at the earliest.
  ++swipeFrame_;
  if (swipeFrame_ <= kSwipeMoveFrames) {
    const float reach = kSwipeLengthPixels * float(swipeFrame_) / float(kSwipeMoveFrames);
    input.PostTouchMove(kSwipeFingerId, swipeStart_ + swipeDirection_ * reach);
  } else {
    input.PostTouchUp(kSwipeFingerId, swipeStart_ + swipeDirection_ * kSwipeLengthPixels);
    swipeFrame_ = -1;
  }
}

glm::vec2 KeyboardControls::ScreenCentre() {
  engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(engine());
  return (ui ? ui->screenSize() : glm::vec2(1280.0f, 720.0f)) * 0.5f;
}
