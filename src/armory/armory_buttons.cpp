/*
 * Turns the selected weapon, the gold and the equipped weapon into one of four states, and that
 * state into captions, tints and pictures. Update works the state out and hands it to Show, which
 * writes to a control only what has changed. PressBuy stands in front of PurchaseItem::Purchase
 * and holds back a press that would spend gold until a second one confirms it.
 */
#include "armory/armory_buttons.h"

#include <glm/glm.hpp>

#include "armory/equip.h"
#include "armory/purchase_item.h"
#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "localization/language_manager.h"
#include "persistence/profile.h"

namespace {

// A control that would only answer with a message is drawn dimmed; it still takes presses.
constexpr glm::vec4 kLively{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kDimmed{0.5f, 0.5f, 0.52f, 1.0f};
constexpr const char* kShortfallSize = "30";
// "Tap again to buy" is longer than the other captions.
constexpr const char* kTapAgainSize = "34";

}  // namespace

// Ownership is tested before the price, so an owned weapon is never Short. Gold equal to the price
// is enough: at a price of 500, 500 gold gives Locked and 499 gives Short.
ArmoryButtons::State ArmoryButtons::StateOf(const WeaponProperties& weapon, int gold, bool inHand) {
  if (weapon.isPurchased) return inHand ? State::Equipped : State::Owned;
  return gold < weapon.price ? State::Short : State::Locked;
}

// Gives an empty string when no language is set, the table is missing or it is too short for the
// index.
std::string ArmoryButtons::TextOf(int index) {
  const Language::Table* table = LanguageManager::lang ? LanguageManager::lang->Find(kTable) : nullptr;
  return table && index < int(table->size()) ? (*table)[size_t(index)] : std::string();
}

// The wait belongs to one weapon, so selecting another ends it. A tap at 10.0 seconds still counts
// at 13.0.
bool ArmoryButtons::armed() const {
  return armedFor && armedFor == Equip::selectedWeapon && time().unscaledTime() - armedAt <= kConfirmSeconds;
}

void ArmoryButtons::PressBuy() {
  WeaponProperties* weapon = Equip::PropertiesOf(Equip::selectedWeapon.get());
  // Only a purchase that spends gold waits for a second tap; the rest answer at once.
  const bool spends = weapon && StateOf(*weapon, Profile::Gold(), false) == State::Locked && weapon->price > 0;
  if (spends && !armed()) {
    armedFor = Equip::selectedWeapon;
    armedAt = time().unscaledTime();
    Update();
    return;
  }
  // Disarmed before the purchase runs, so a later press that would spend gold starts again with a
  // first tap.
  armedFor = {};
  if (PurchaseItem* buyer = purchase.get())
    buyer->Purchase();
  else
    log().Warning("ArmoryButtons: no PurchaseItem referenced, nothing is bought");
  Update();
}

void ArmoryButtons::Update() {
  const WeaponProperties* weapon = Equip::PropertiesOf(Equip::selectedWeapon.get());
  if (!weapon) return;
  // Without this, moving to another weapon and back within the time limit would find the first tap
  // still waiting.
  if (armedFor && !armed()) armedFor = {};
  const int gold = Profile::Gold();
  state_ = StateOf(*weapon, gold, Equip::curWeapon == Equip::selectedWeapon);
  Show(state_, *weapon, gold);
}

void ArmoryButtons::Show(State state, const WeaponProperties& weapon, int gold) {
  std::string buy;
  switch (state) {
    case State::Locked:
      buy = armed() ? "<size=" + std::string(kTapAgainSize) + ">" + TextOf(kTapAgain) + "</size>"
                    : TextOf(kBuy) + " " + std::to_string(weapon.price);
      break;
    case State::Short:
      // With a price of 500 and 420 gold, the second, smaller line shows 80.
      buy = TextOf(kBuy) + " " + std::to_string(weapon.price) + "\n<size=" + kShortfallSize + ">" + TextOf(kShortBy) +
            " " + std::to_string(weapon.price - gold) + "</size>";
      break;
    case State::Owned: buy = TextOf(kOwned); break;
    case State::Equipped: buy = TextOf(kEquipped); break;
  }
  const std::string equip = TextOf(state == State::Equipped ? kEquipped : kEquip);
  if (buyLabel && buy != shownBuy) buyLabel->text(shownBuy = buy);
  if (equipLabel && equip != shownEquip) equipLabel->text(shownEquip = equip);

  const glm::vec4 buyTint = state == State::Locked ? kLively : kDimmed;
  const glm::vec4 equipTint = state == State::Owned ? kLively : kDimmed;
  if (engine::ui::Button* b = buyButton.get(); b && b->normalColor() != buyTint) b->normalColor(buyTint);
  if (engine::ui::Button* b = equipButton.get(); b && b->normalColor() != equipTint) b->normalColor(equipTint);
  const bool forSale = state == State::Locked || state == State::Short;
  ShowIcon(buyImage.get(), forSale ? buyIcon : ownedIcon);
  ShowIcon(equipImage.get(), forSale ? lockedIcon : state == State::Owned ? equipIcon : ownedIcon);
}

// An icon that is not set leaves the present picture in place.
void ArmoryButtons::ShowIcon(engine::ui::Image* image, const engine::SpritePtr& icon) {
  if (image && icon && image->sprite() != icon) image->sprite(icon);
}

ENGINE_OPERATIONS(ArmoryButtons) {
  ops.Add("PressBuy", &ArmoryButtons::PressBuy);
}
