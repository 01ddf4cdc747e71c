#pragma once
// The game-over screen: the final kill score, the match's coins and the style points with their
// bonus coins, in English or Russian; restarts in a random arena or returns to the main menu.
// On the screen's object, which the match master switches on at game over. Also shows the
// player's best kill score with "New record!" when this match beat it, and offers doubling the
// match's coins only while there are coins to double and the video has not yet paid them.

#include <optional>
#include <string>

#include "engine/core/behaviour.h"

namespace engine::ui {
class RichText;
}
class StyleScore;

// What the screen shows beside the match's texts.
struct GameOverOffer {
  int best = 0;
  bool newRecord = false;
  bool doubleCoins = false;
};
// `bestBefore`: the best kill score before this match; `rewarded`: a finished video has already
// paid the match's coins once more.
GameOverOffer OfferAfterMatch(int bestBefore, int score, int coins, bool rewarded);

class GameOverMenu : public engine::Behaviour {
  ENGINE_COMPONENT(GameOverMenu)

 public:
  int chooseLocation = 0;
  engine::Ref<StyleScore> styleScore;
  engine::Ref<engine::ui::RichText> finalScoreText;
  engine::Ref<engine::ui::RichText> totalCoinsText;
  engine::Ref<engine::ui::RichText> totalStyleText;
  // "Best: " and the best kill score; the "New record!" badge; the rewarded-video button.
  engine::Ref<engine::ui::RichText> bestScoreText;
  engine::Ref<engine::GameObject> newRecordBadge;
  engine::Ref<engine::GameObject> doubleCoinsButton;

  // The arena of each draw of Restart, 1 to 3.
  static std::string ArenaScene(int location);

  void LoadMenu();
  void Restart();
  // A finished video has paid the match's coins again: the offer goes.
  void VideoRewarded();

  void Awake() override;

 private:
  void ShowOffer();
  GameOverOffer offer_;
  bool rewarded_ = false;
};
