/*
 * Shows the selected weapon's price while it is not owned, and carries out its sale. Update keeps
 * the price display current, while Purchase takes payment through Profile and then brings the
 * padlock, the equipped weapon and the checkmark into line. Both read Equip::selectedWeapon afresh
 * on each call.
 */
#include "armory/purchase_item.h"

#include <string>

#include "armory/checkmark_armory.h"
#include "armory/equip.h"
#include "armory/padlock_behaviour.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/ui/rich_text.h"
#include "localization/localizator.h"
#include "persistence/profile.h"

void PurchaseItem::Awake() {
  equip = engine().FindObjectOfType<Equip>();
  checkmark = engine().FindObjectOfType<CheckmarkArmory>();
  padlockBehaviour = engine().FindObjectOfType<PadlockBehaviour>();
}

void PurchaseItem::Update() {
  const WeaponProperties* weapon = Equip::PropertiesOf(Equip::selectedWeapon.get());
  // With nothing selected there is no price to show.
  isPurchased = !weapon || weapon->isPurchased;
  if (isPurchased) {
    if (priceTextObject) priceTextObject->SetActive(false);
    return;
  }
  if (priceTextObject) priceTextObject->SetActive(true);
  // The caption follows the language by itself; it is written again only for another weapon.
  if (localizator && captioned != Equip::selectedWeapon) {
    localizator->SetText(kPriceCaptionTable, kPriceCaptionIndex);
    captioned = Equip::selectedWeapon;
  }
  const std::string price = std::to_string(weapon->price);
  if (priceText && priceText->text() != price) priceText->text(price);
}

void PurchaseItem::Purchase() {
  WeaponProperties* weapon = Equip::PropertiesOf(Equip::selectedWeapon.get());
  if (!weapon) {
    log().Warning("PurchaseItem: no weapon is selected");
    return;
  }
  isPurchased = weapon->isPurchased;
  if (isPurchased) {
    if (alreadyPurchasedUI) alreadyPurchasedUI->SetActive(true);
    return;
  }
  // A failed payment returns here, before the weapon or anything on screen but the message has
  // changed.
  if (!Profile::BuyWeapon(engine(), weapon->gameObject()->name(), weapon->price)) {
    if (notEnoughMoneyUI) notEnoughMoneyUI->SetActive(true);
    return;
  }
  // Must be set before EquipIteminArmory, which refuses a weapon that is not purchased and would
  // show its error message instead.
  weapon->isPurchased = true;

  // Looks again for whatever Awake did not find or has since gone.
  if (!equip) equip = engine().FindObjectOfType<Equip>();
  if (!checkmark) checkmark = engine().FindObjectOfType<CheckmarkArmory>();
  if (!padlockBehaviour) padlockBehaviour = engine().FindObjectOfType<PadlockBehaviour>();
  if (padlockBehaviour)
    if (SnapScrolling* carousel = SnapScrolling::Instance()) padlockBehaviour->RemovePadlock(carousel->instantiatedItem.get());
  if (equip)
    equip->EquipIteminArmory();
  else
    log().Warning("PurchaseItem: no Equip in the scene, the bought weapon is not equipped");
  // Runs even when no Equip was found, as the weapon already counts as owned.
  if (checkmark) checkmark->SetCheckmark();
  isPurchased = true;
}

ENGINE_OPERATIONS(PurchaseItem) {
  ops.Add("Purchase", &PurchaseItem::Purchase);
}
