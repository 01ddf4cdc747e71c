#pragma once
// The armory's buy and equip controls as the player reads them: "Buy <price>" on a locked weapon
// (greyed, with the shortfall, while the gold is short), "Owned" or "Equipped" once it is the
// player's, and an equip control greyed on locked weapons and on the one in hand. A buy that
// would spend gold asks once more: the first tap arms it ("Tap again to buy"), a second within
// kConfirmSeconds buys. Every other press runs the purchase at once, with its messages. On the
// armory panel; the buy control's click is bound to PressBuy.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

namespace engine::ui {
class Button;
class Image;
class RichText;
}  // namespace engine::ui
class PurchaseItem;
class WeaponProperties;

class ArmoryButtons : public engine::Behaviour {
  ENGINE_COMPONENT(ArmoryButtons)

 public:
  enum class State { Locked, Short, Owned, Equipped };

  // Unscaled seconds a first tap on "Buy" waits for the second.
  static constexpr double kConfirmSeconds = 3.0;
  // Where the controls' texts are in the language tables.
  static constexpr const char* kTable = "Armory";
  static constexpr int kBuy = 1;
  static constexpr int kEquip = 2;
  static constexpr int kEquipped = 3;
  static constexpr int kOwned = 7;
  static constexpr int kTapAgain = 8;
  static constexpr int kShortBy = 9;

  engine::Ref<PurchaseItem> purchase;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::RichText> buyLabel;
  engine::Ref<engine::ui::Button> equipButton;
  engine::Ref<engine::ui::RichText> equipLabel;
  // The controls' pictures: on the buy control `buyIcon` while the weapon is for sale and
  // `ownedIcon` once it is the player's; on the equip control `lockedIcon` while it is for sale,
  // `equipIcon` on an owned one and `ownedIcon` on the one in hand.
  engine::Ref<engine::ui::Image> buyImage;
  engine::Ref<engine::ui::Image> equipImage;
  engine::SpritePtr buyIcon;
  engine::SpritePtr equipIcon;
  engine::SpritePtr lockedIcon;
  engine::SpritePtr ownedIcon;

  // What the controls show for this weapon with this much gold; `inHand` is the equipped one.
  static State StateOf(const WeaponProperties& weapon, int gold, bool inHand);
  // Bound to the buy control.
  void PressBuy();
  // A first tap is waiting for its second.
  bool armed() const;
  State state() const { return state_; }

  // Every frame: the captions and looks follow the selected weapon and the gold.
  void Update() override;

 private:
  static std::string TextOf(int index);
  void Show(State state, const WeaponProperties& weapon, int gold);
  static void ShowIcon(engine::ui::Image* image, const engine::SpritePtr& icon);

  State state_ = State::Owned;
  engine::Ref<engine::GameObject> armedFor;
  double armedAt = 0.0;
  std::string shownBuy, shownEquip;
};
