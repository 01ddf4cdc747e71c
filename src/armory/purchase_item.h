#pragma once
// The armory's buy control and price display: shows the selected weapon's price while it is not
// owned, and buys it with gold when the control is pressed. A bought weapon is owned for good,
// equipped at once and stored, with the lowered gold total, in the same write.

#include "engine/core/behaviour.h"

namespace engine::ui {
class RichText;
}
class CheckmarkArmory;
class Equip;
class Localizator;
class PadlockBehaviour;

class PurchaseItem : public engine::Behaviour {
  ENGINE_COMPONENT(PurchaseItem)

 public:
  // Where the price display's caption is in the language tables.
  static constexpr const char* kPriceCaptionTable = "Armory";
  static constexpr int kPriceCaptionIndex = 5;

  engine::Ref<engine::GameObject> alreadyPurchasedUI;
  engine::Ref<engine::GameObject> notEnoughMoneyUI;
  engine::Ref<engine::GameObject> priceTextObject;
  engine::Ref<Localizator> localizator;
  engine::Ref<engine::ui::RichText> priceText;

  // Bound to the buy control.
  void Purchase();

  void Awake() override;
  // Every frame: the price display shows while the selected weapon is not owned.
  void Update() override;

 private:
  bool isPurchased = false;
  engine::Ref<Equip> equip;
  engine::Ref<CheckmarkArmory> checkmark;
  engine::Ref<PadlockBehaviour> padlockBehaviour;
  // The weapon whose price caption was written last.
  engine::Ref<engine::GameObject> captioned;
};
