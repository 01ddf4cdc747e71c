// The bot in the tutorial and after it: it reads each pop-up a moment and presses its button, walks, dashes
// and blocks when a lesson asks for it, swipes the taught swipe in the slow-motion lessons, and
// leaves the rest (the last enemy, the coin) to its ordinary play; in the main menu it presses Play.
// A bot that does not defend plays the careless pupil: it lets the enemy hit until the tutorial
// will take no more health, only then blocks, and swipes before it taps the swipe lesson's arrow.

#include <cmath>

#include "combat/character_manager.h"
#include "combat/player.h"
#include "harness/bot/autoplay_bot.h"
#include "enemies/enemy.h"
#include "engine/ui/rect_transform.h"
#include "match/tutorial_manager.h"
#include "vocabulary/names.h"

namespace content::bot {

namespace {

// Frames a pop-up is read before its button is pressed.
constexpr int kReadingFrames = 45;
constexpr int kCarelessReadingFrames = 12;
constexpr int kSwipeRetryFrames = 240;
// Frames in the main menu before the bot presses Play (the menu's panels settle first).
constexpr int kMenuFrames = 60;

// The centre of a pop-up's button in sight: its "NextButton" or its "MenuButton".
bool ButtonInSight(const engine::GameObject* popUp, glm::vec2& centre) {
  if (!popUp || !popUp->activeInHierarchy()) return false;
  std::vector<const engine::Transform*> stack{popUp->transform()};
  while (!stack.empty()) {
    const engine::Transform* t = stack.back();
    stack.pop_back();
    const engine::GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) continue;
    if (o->name() == "NextButton" || o->name() == "MenuButton") {
      const auto* rect = engine::RectTransform::Of(t);
      if (!rect) continue;
      glm::vec3 corners[4];
      rect->GetWorldCorners(corners);
      centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
      return true;
    }
    for (const engine::Transform* child : t->children()) stack.push_back(child);
  }
  return false;
}

}  // namespace

bool AutoplayBot::PlayTutorial(engine::Engine& engine) {
  TutorialManager* tutorial = engine.FindObjectOfType<TutorialManager>();
  if (!tutorial) return false;
  const int step = tutorial->popUpIndex;
  const bool popUpShown = step >= 0 && step < int(tutorial->popUps.size()) && !tutorial->hideUI;
  const bool careless = !settings_.defend;
  // The careless pupil tries the swipe before it taps on.
  const bool swipesFirst = careless && step == TutorialManager::kSwipeUpStep && swipedInStep_ != step;
  glm::vec2 button;
  if (popUpShown && !swipesFirst && ButtonInSight(tutorial->popUps[std::size_t(step)].get(), button)) {
    ReleaseHold();
    if (++readingFrames_ < (careless ? kCarelessReadingFrames : kReadingFrames)) return true;
    readingFrames_ = 0;
    TapAt(button);
    return true;
  }
  readingFrames_ = 0;
  CharacterManager* mover = tutorial->characterManager.get();
  if (!mover || engine.time().timeScale() == 0.0f) return true;
  const Enemy* enemy = tutorial->enemyScript.get();
  const float x = mover->transform()->position().x;
  const bool enemyOnRight = enemy && enemy->transform()->position().x > x;
  switch (step) {
    case 1:
      // Walk out the lesson's countdown, then stand still.
      if (tutorial->waitTime > 0.0f)
        PressHold(engine, Control::WalkRight);
      else
        ReleaseHold();
      return true;
    case 2:
      if (mover->dashCooldown == mover->_dashCooldown) Tap(engine, Control::Dash);
      return true;
    case TutorialManager::kBlockStep: {
      if (!enemy) return true;
      const Player* player = mover->GetComponent<Player>();
      if (careless && player &&
          player->stats.curHealth() > player->stats.maxHealth * Player::kTutorialHealthFloorPercent / 100) {
        ReleaseHold();
        return true;
      }
      if (enemyOnRight != CharacterManager::FacingRight()) {
        Turn(engine, enemyOnRight);
        return true;
      }
      PressHold(engine, Control::Block);
      return true;
    }
    case TutorialManager::kSwipeUpStep:
    case TutorialManager::kFirstAttackStep:
    case 8:
    case 9: {
      // One swipe per lesson, and another only if the first was lost (no attack came of it).
      // A swipe made under the swipe lesson's card is the first attack lesson's own.
      if (step == TutorialManager::kFirstAttackStep && swipedInStep_ == TutorialManager::kSwipeUpStep)
        swipedInStep_ = step;
      if (swipedInStep_ == step && ++swipeWaitFrames_ < kSwipeRetryFrames) return true;
      swipeWaitFrames_ = 0;
      if (enemy && enemyOnRight != CharacterManager::FacingRight()) {
        Turn(engine, enemyOnRight);
        return true;
      }
      swipedInStep_ = step;
      const float side = CharacterManager::FacingRight() ? 1.0f : -1.0f;
      SwipeToward(engine, step <= TutorialManager::kFirstAttackStep ? glm::vec2(0.0f, 1.0f)
                          : step == 8                               ? glm::vec2(0.0f, -1.0f)
                                                                    : glm::vec2(side, 0.0f));
      return true;
    }
    case 13:
      // The enemy is harmless now: finish it and take its coin the ordinary way.
      return false;
    default:
      ReleaseHold();
      return true;
  }
}

bool AutoplayBot::PlayMainMenu(engine::Engine& engine) {
  if (engine.activeSceneName() != vocabulary::scenes::kMainMenu) {
    menuFrames_ = 0;
    return false;
  }
  ReleaseHold();
  if (++menuFrames_ < kMenuFrames) return true;
  menuFrames_ = 0;
  const engine::GameObject* play = engine.Find("PlayButton");
  const auto* rect = play && play->activeInHierarchy() ? engine::RectTransform::Of(play->transform()) : nullptr;
  if (!rect) return true;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  TapAt(glm::vec2(corners[0] + corners[2]) * 0.5f);
  return true;
}

}  // namespace content::bot
