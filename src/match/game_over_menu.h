#pragma once
// The game-over screen: the final kill score, the match's coins and the style points with their
// bonus coins, in English or Russian; restarts in a random arena or returns to the main menu.
// On the screen's object, which the match master switches on at game over.

#include <string>

#include "engine/core/behaviour.h"

namespace engine::ui {
class RichText;
}
class StyleScore;

class GameOverMenu : public engine::Behaviour {
  ENGINE_COMPONENT(GameOverMenu)

 public:
  int chooseLocation = 0;
  engine::Ref<StyleScore> styleScore;
  engine::Ref<engine::ui::RichText> finalScoreText;
  engine::Ref<engine::ui::RichText> totalCoinsText;
  engine::Ref<engine::ui::RichText> totalStyleText;

  // The arena of each draw of Restart, 1 to 3.
  static std::string ArenaScene(int location);

  void LoadMenu();
  void Restart();

  void Awake() override;
};
