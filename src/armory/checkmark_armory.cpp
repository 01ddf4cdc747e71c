/*
 * Finds the icon to mark by its picture. The carousel keeps its pictures and its icon objects in
 * lists with a shared index, so the position of the matching picture gives the icon. SetCheckmark
 * changes the picture sought, and Update moves the mark there.
 */
#include "armory/checkmark_armory.h"

#include "armory/equip.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "engine/core/engine.h"

void CheckmarkArmory::Update() {
  if (!selectedWeapon) {
    weaponProperties = Equip::PropertiesOf(Equip::curWeapon.get());
    if (weaponProperties) selectedWeapon = weaponProperties->Icon;
  }
  const SnapScrolling* carousel = SnapScrolling::Instance();
  if (!selectedWeapon || !carousel) return;
  const auto& icons = carousel->raritiesToInstantiate;
  size_t found = 0;
  while (found < icons.size() && icons[found] != selectedWeapon) ++found;
  // With another type or rarity in the row there is no match, and the mark stays switched off as
  // the carousel's ClearRow left it.
  if (found == icons.size() || found >= carousel->instantiatedItems.size()) return;
  const engine::GameObject* icon = carousel->instantiatedItems[found].get();
  if (!icon) return;

  transform()->SetSiblingIndex(kOnTopSiblingIndex);
  for (engine::Transform* child : transform()->children()) {
    child->gameObject()->SetActive(true);
    child->localPosition(icon->transform()->localPosition());
    child->localScale(icon->transform()->localScale());
  }
}

void CheckmarkArmory::SetCheckmark() {
  weaponProperties = Equip::PropertiesOf(Equip::selectedWeapon.get());
  if (!weaponProperties) {
    log().Warning("CheckmarkArmory: no weapon is selected");
    return;
  }
  log().Info(weaponProperties->gameObject()->name());
  log().Info(weaponProperties->isPurchased ? "True" : "False");
  // A weapon that is not owned leaves selectedWeapon alone, so the mark stays with the earlier
  // one.
  if (!weaponProperties->isPurchased) return;
  selectedWeapon = weaponProperties->Icon;
  for (engine::Transform* child : transform()->children()) child->gameObject()->SetActive(true);
}

ENGINE_OPERATIONS(CheckmarkArmory) {
  ops.Add("SetCheckmark", &CheckmarkArmory::SetCheckmark);
}
