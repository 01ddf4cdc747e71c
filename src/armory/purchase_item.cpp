#include "armory/purchase_item.h"

#include <string>

#include "armory/checkmark_armory.h"
#include "armory/equip.h"
#include "armory/padlock_behaviour.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "enemies/golden_coins_counter.h"
#include "engine/core/engine.h"
#include "engine/services/save_storage.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "localization/localizator.h"
#include "persistence/save_system.h"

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
  const int rest = GoldenCoinsCounter::goldenCoinsAmount - weapon->price;
  if (rest < 0) {
    if (notEnoughMoneyUI) notEnoughMoneyUI->SetActive(true);
    return;
  }
  GoldenCoinsCounter::goldenCoinsAmount = rest;
  weapon->isPurchased = true;
  // The lowered total and the bought weapon go into the store before the equip step writes it to
  // disk, so no write ever holds the weapon with the gold given back, or the gold without it.
  engine::Preferences::Of(engine()).SetInt(kGoldenCoinsAmountKey, rest);
  SaveSystem::saveData.weapons.push_back(weapon->gameObject()->name());

  if (!equip) equip = engine().FindObjectOfType<Equip>();
  if (!checkmark) checkmark = engine().FindObjectOfType<CheckmarkArmory>();
  if (!padlockBehaviour) padlockBehaviour = engine().FindObjectOfType<PadlockBehaviour>();
  if (padlockBehaviour)
    if (SnapScrolling* carousel = SnapScrolling::Instance()) padlockBehaviour->RemovePadlock(carousel->instantiatedItem.get());
  if (equip)
    equip->EquipIteminArmory();
  else
    log().Warning("PurchaseItem: no Equip in the scene, the bought weapon is not equipped");
  if (checkmark) checkmark->SetCheckmark();
  isPurchased = true;

  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Save();
  else
    log().Warning("PurchaseItem: no SaveSystem in the scene, the purchase is not stored");
  // A bought weapon is worth keeping: ask the platform to keep the save (once a run).
  engine::SaveStorage::Of(engine()).RequestPersistence(engine());
}

ENGINE_OPERATIONS(PurchaseItem) {
  ops.Add("Purchase", &PurchaseItem::Purchase);
}
