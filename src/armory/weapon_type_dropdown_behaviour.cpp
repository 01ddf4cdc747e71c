/*
 * SetDropdownOptions fills the dropdown on its own object in the order of kArmoryTypeOrder, so the
 * index of a chosen option is also the type's position there. Update works apart from it, reading
 * the object's children to tell whether the option list is open.
 */
#include "armory/weapon_type_dropdown_behaviour.h"

#include "armory/filter_language.h"
#include "engine/core/engine.h"
#include "vocabulary/kinds.h"
#include "vocabulary/names.h"

void WeaponTypeDropdownBehaviour::SetDropdownOptions() {
  weaponTypeDropdown = GetComponent<engine::ui::Dropdown>();
  if (!weaponTypeDropdown) {
    log().Warning("WeaponTypeDropdownBehaviour: no dropdown on " + gameObject()->name());
    return;
  }
  // Emptied first, so that a call after a language switch replaces the four options instead of
  // adding four more.
  weaponTypeDropdown->ClearOptions();
  allTypes.clear();
  const bool english = FiltersInEnglish(engine());
  const float size = english ? kEnglishFontSize : kRussianFontSize;
  if (labelText) labelText->fontSize(size);
  if (itemText) itemText->fontSize(size);
  using vocabulary::kArmoryTypeOrder;
  type1 = {vocabulary::WeaponTypeCaption(kArmoryTypeOrder[0], english), nullptr};
  type2 = {vocabulary::WeaponTypeCaption(kArmoryTypeOrder[1], english), nullptr};
  type3 = {vocabulary::WeaponTypeCaption(kArmoryTypeOrder[2], english), nullptr};
  type4 = {vocabulary::WeaponTypeCaption(kArmoryTypeOrder[3], english), nullptr};
  allTypes = {type1, type2, type3, type4};
  weaponTypeDropdown->AddOptions(allTypes);
}

void WeaponTypeDropdownBehaviour::Update() {
  engine::GameObject* rarity = rarityDropdown.get();
  if (!rarity) return;
  // The last child decides: switching on and off again per child would hide and show it each frame.
  const auto& children = transform()->children();
  if (children.empty()) return;
  const bool listOpen = children.back()->gameObject()->name() == vocabulary::object_names::kDropdownList;
  // SetActive runs only when the two values agree: the filter is shown while the list is open, or
  // hidden while it is closed.
  if (rarity->activeSelf() == listOpen) rarity->SetActive(!listOpen);
}

ENGINE_OPERATIONS(WeaponTypeDropdownBehaviour) {
  ops.Add("SetDropdownOptions", &WeaponTypeDropdownBehaviour::SetDropdownOptions);
}
