#pragma once
// The combo hint card: the title and the rows of swipe icons that CombosUIHandler lays out for the
// equipped weapon, with the icon and plus-sign templates it copies. The card fills itself each time
// it is shown and empties when hidden. The arena's pause screen opens it with a button; the
// tutorial shows one on its last pop-up.

#include "engine/core/behaviour.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class CombosUIHandler;

namespace hud {

class HudArt;

// Fills the hint in the first frame it is shown (every behaviour of the card exists by then) and
// clears it when the card is hidden.
class ComboHintOnShow : public engine::Behaviour {
  ENGINE_COMPONENT(ComboHintOnShow)

 public:
  engine::Ref<CombosUIHandler> hint;

  void OnEnable() override;
  void OnDisable() override;
  // Every frame; also while the game is halted.
  void Update() override;

 private:
  bool fillPending_ = false;
};

struct ComboHint {
  engine::GameObject* card = nullptr;  // carries ComboHintOnShow
  CombosUIHandler* handler = nullptr;  // on the card's "Combos" child
};

// The card, centred on `parent`; it shows whenever it is active.
ComboHint BuildComboHint(engine::Engine& e, const HudArt& art, engine::GameObject* parent);

// A round button on the pause screen that opens the card over it (on the inactive
// "ComboHintScreen", which dims the pause panel), and a close button on the card.
ComboHint AddComboHintToPauseScreen(engine::Engine& e, const HudArt& art, engine::GameObject* pauseScreen);

}  // namespace hud
