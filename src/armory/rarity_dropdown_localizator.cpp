/*
 * Refills the dropdown from nothing on each call, with texts and font sizes chosen by one reading
 * of the language.
 */
#include "armory/rarity_dropdown_localizator.h"

#include "armory/filter_language.h"
#include "engine/core/engine.h"
#include "vocabulary/kinds.h"

void RarityDropdownLocalizator::SetDropdownOptions() {
  weaponTypeDropdown = GetComponent<engine::ui::Dropdown>();
  if (!weaponTypeDropdown) {
    log().Warning("RarityDropdownLocalizator: no dropdown on " + gameObject()->name());
    return;
  }
  // Both the dropdown and the own list are emptied first; otherwise a second call, after a
  // language switch, would leave eight options.
  weaponTypeDropdown->ClearOptions();
  allRarities.clear();
  const bool english = FiltersInEnglish(engine());
  if (labelText) labelText->fontSize(english ? kEnglishLabelFontSize : kRussianFontSize);
  if (itemText) itemText->fontSize(english ? kEnglishItemFontSize : kRussianFontSize);
  using vocabulary::Rarity;
  rarity1 = {vocabulary::RarityCaption(Rarity::Common, english), nullptr};
  rarity2 = {vocabulary::RarityCaption(Rarity::Rare, english), nullptr};
  rarity3 = {vocabulary::RarityCaption(Rarity::Epic, english), nullptr};
  rarity4 = {vocabulary::RarityCaption(Rarity::Legendary, english), nullptr};
  // The order is a contract with the carousel, whose SortingWeaponRarities takes position 0 as
  // common, 1 as rare, 2 as epic and 3 as legendary.
  allRarities = {rarity1, rarity2, rarity3, rarity4};
  weaponTypeDropdown->AddOptions(allRarities);
}

ENGINE_OPERATIONS(RarityDropdownLocalizator) {
  ops.Add("SetDropdownOptions", &RarityDropdownLocalizator::SetDropdownOptions);
}
