#pragma once
// The armory's type filter: builds its four options in the player's language, with a font size
// that suits it, and hides the rarity filter while its own option list is open so that the list
// is not covered. On the type filter's dropdown; its value change rebuilds the carousel.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"

class WeaponTypeDropdownBehaviour : public engine::Behaviour {
  ENGINE_COMPONENT(WeaponTypeDropdownBehaviour)

 public:
  static constexpr float kEnglishFontSize = 99.0f;
  static constexpr float kRussianFontSize = 87.0f;

  engine::Ref<engine::GameObject> rarityDropdown;
  engine::Ref<engine::ui::Text> labelText;
  engine::Ref<engine::ui::Text> itemText;

  // Rebuilds the four options in the language of the preference "Language"; the scene calls it
  // before the filter is first shown and after a language switch.
  void SetDropdownOptions();

  // Every frame: the rarity filter is hidden exactly while the option list is open.
  void Update() override;

 private:
  engine::ui::DropdownOption type1;
  engine::ui::DropdownOption type2;
  engine::ui::DropdownOption type3;
  engine::ui::DropdownOption type4;
  std::vector<engine::ui::DropdownOption> allTypes;
  engine::Ref<engine::ui::Dropdown> weaponTypeDropdown;
};
