#pragma once
// The armory's rarity filter: builds its four options in the player's language, with font sizes
// that suit it. On the rarity filter's dropdown; its value change rebuilds the carousel.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"

class RarityDropdownLocalizator : public engine::Behaviour {
  ENGINE_COMPONENT(RarityDropdownLocalizator)

 public:
  static constexpr float kEnglishLabelFontSize = 112.0f;
  static constexpr float kEnglishItemFontSize = 106.0f;
  static constexpr float kRussianFontSize = 87.0f;

  engine::Ref<engine::ui::Text> labelText;
  engine::Ref<engine::ui::Text> itemText;

  // Rebuilds the four options in the language of the preference "Language"; the scene calls it
  // before the filter is first shown and after a language switch.
  void SetDropdownOptions();

 private:
  engine::ui::DropdownOption rarity1;
  engine::ui::DropdownOption rarity2;
  engine::ui::DropdownOption rarity3;
  engine::ui::DropdownOption rarity4;
  std::vector<engine::ui::DropdownOption> allRarities;
  engine::Ref<engine::ui::Dropdown> weaponTypeDropdown;
};
