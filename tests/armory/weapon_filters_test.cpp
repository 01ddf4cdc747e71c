/*
 * Drives a weapon type dropdown and a rarity dropdown in a test world and checks what their
 * components write for a stored language, and how an expanded type list switches the rarity object
 * off. The fixture builds one canvas with both dropdowns and wires each component to its
 * dropdown's caption and item texts. Tests must call Build first, since the pointers are null
 * until then, and must call SetDropdownOptions themselves before reading the options back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "armory/rarity_dropdown_localizator.h"
#include "armory/weapon_type_dropdown_behaviour.h"
#include "engine/store/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_factory.h"
#include "persistence/save.h"
#include "support/game_world.h"

namespace {

class WeaponFiltersTest : public ::testing::Test {
 protected:
  // The UI system joins the engine before the scene is built, and the closing Step gives the new
  // components one frame before a test touches them.
  void Build() {
    world.engine().AddSystem<engine::ui::UiSystem>(world.engine());
    world.Build([&](engine::Engine& e) {
      engine::GameObject* canvas = engine::CreateRectObject(e, "Canvas");
      canvas->AddComponent<engine::ui::Canvas>();
      typeObject = engine::ui::CreateDropdown(e, canvas->transform(), "TypeFilter");
      rarityObject = engine::ui::CreateDropdown(e, canvas->transform(), "RarityFilter");
      typeDropdown = typeObject->GetComponent<engine::ui::Dropdown>();
      rarityDropdown = rarityObject->GetComponent<engine::ui::Dropdown>();
      type = typeObject->AddComponent<WeaponTypeDropdownBehaviour>();
      // This takes the whole object rather than its Dropdown, because the object's active flag is
      // what changes while the type list is open.
      type->rarityDropdown = rarityObject;
      type->labelText = typeDropdown->captionText();
      type->itemText = typeDropdown->itemText();
      rarity = rarityObject->AddComponent<RarityDropdownLocalizator>();
      rarity->labelText = rarityDropdown->captionText();
      rarity->itemText = rarityDropdown->itemText();
    });
    world.Step();
  }
  static std::vector<std::string> Texts(const engine::ui::Dropdown* d) {
    std::vector<std::string> out;
    for (const engine::ui::DropdownOption& o : d->options()) out.push_back(o.text);
    return out;
  }

  // The world holds the scene; the pointers below only refer into it and must not be deleted.
  GameWorld world;
  engine::GameObject* typeObject = nullptr;
  engine::GameObject* rarityObject = nullptr;
  engine::ui::Dropdown* typeDropdown = nullptr;
  engine::ui::Dropdown* rarityDropdown = nullptr;
  WeaponTypeDropdownBehaviour* type = nullptr;
  RarityDropdownLocalizator* rarity = nullptr;
};

TEST_F(WeaponFiltersTest, OptionsAndFontSizesFollowTheLanguage) {
  Build();
  struct Case {
    const char* language;  // nullptr: no key stored
    std::vector<std::string> types, rarities;
    float typeSize, rarityLabelSize, rarityItemSize;
  };
  const std::vector<std::string> englishTypes{"Light Sword", "Heavy Sword", "Daggers", "Katana"};
  const std::vector<std::string> russianTypes{"Легкий меч", "Тяжелый меч", "Кинжалы", "Катана"};
  const std::vector<std::string> englishRarities{"Common", "Rare", "Epic", "Legendary"};
  const std::vector<std::string> russianRarities{"Обычный", "Редкий", "Эпический", "Легендарный"};
  // Only en_US selects English: a missing key and en_GB both give the Russian texts at size 87.
  // The last row repeats the first, so 99, 112 and 106 have to come back after three rows at 87.
  const Case cases[] = {{"en_US", englishTypes, englishRarities, 99, 112, 106},
                        {"ru_RU", russianTypes, russianRarities, 87, 87, 87},
                        {nullptr, russianTypes, russianRarities, 87, 87, 87},
                        {"en_GB", russianTypes, russianRarities, 87, 87, 87},
                        {"en_US", englishTypes, englishRarities, 99, 112, 106}};  // switched back
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language ? c.language : "absent");
    engine::PreferencesStore& store = engine::Preferences::Of(world.engine());
    if (c.language)
      store.SetString(kLanguageKey, c.language);
    else
      store.DeleteKey(kLanguageKey);
    // The same components serve all five rows without a rebuild, so each call has to read the
    // language afresh and replace the old options.
    type->SetDropdownOptions();
    rarity->SetDropdownOptions();
    type->SetDropdownOptions();  // twice: still four
    EXPECT_EQ(Texts(typeDropdown), c.types);
    EXPECT_EQ(Texts(rarityDropdown), c.rarities);
    EXPECT_EQ(typeDropdown->captionText()->fontSize(), c.typeSize);
    EXPECT_EQ(typeDropdown->itemText()->fontSize(), c.typeSize);
    EXPECT_EQ(rarityDropdown->captionText()->fontSize(), c.rarityLabelSize);
    EXPECT_EQ(rarityDropdown->itemText()->fontSize(), c.rarityItemSize);
    // The selection is never changed here, so the caption must show entry 0 in the new language,
    // such as Light Sword after the switch back.
    EXPECT_EQ(typeDropdown->captionText()->text(), c.types[0]);
  }
}

TEST_F(WeaponFiltersTest, TheOpenTypeListHidesTheRarityFilterUntilItIsGone) {
  Build();
  type->SetDropdownOptions();
  rarity->SetDropdownOptions();
  typeDropdown->Show();
  ASSERT_TRUE(typeDropdown->IsExpanded());
  world.Step();
  EXPECT_FALSE(rarityObject->activeSelf());
  world.Step();
  EXPECT_FALSE(rarityObject->activeSelf());
  typeDropdown->Hide();
  world.Step();  // the list object goes at the end of this frame
  // The list still exists during the first frame after Hide, so it takes a second one for the type
  // component to find it gone and reactivate the rarity object.
  world.Step();
  EXPECT_TRUE(rarityObject->activeSelf());
}

}  // namespace
