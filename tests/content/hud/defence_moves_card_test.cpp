// The pause menu's defence-move card follows a language switch made while the arena is open: its
// label remembers the "SkillsList" entry the equipped weapon chose.

#include <gtest/gtest.h>

#include <string>

#include "engine/store/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "hud_test_world.h"
#include "localization/language_manager_wrapper.h"
#include "match/pause_menu.h"

using hudtest::HudTestWorld;

namespace {

std::string Description(HudTestWorld& w) {
  engine::Transform* found = w.hud.pauseMenuUI->transform()->Find("Panel/DefenceMove/Description");
  return found ? found->gameObject()->GetComponent<engine::ui::RichText>()->text() : "<none>";
}

TEST(DefenceMovesCardTest, ALanguageSwitchRelocalizesTheDescription) {
  // The language is stored in the prepare hook, so it is already set when the LanguageManager and
  // the HUD are created.
  HudTestWorld w(WeaponProperties::TypeOfWeapon::HeavySword, 2.0f,
                 [](engine::Engine& e) { engine::Preferences::Of(e).SetString("Language", "en_US"); });
  w.hud.pauseMenu->Pause();
  w.world.Step();
  // rfind from position 0 can match only at index 0, so this is a starts-with test.
  EXPECT_EQ(Description(w).rfind("<b>Block</b>", 0), 0u) << Description(w);
  EXPECT_NE(Description(w).find("even the unblockable"), std::string::npos) << "the heavy sword's own entry, 7";

  auto* wrapper = w.world.engine().CreateObject("LanguageSwitch")->AddComponent<LanguageManagerWrapper>();
  wrapper->SwitchLanguage("ru_RU");
  // The menu stays open across the switch, so the new text has to reach a label that is already
  // showing.
  w.world.Step();
  EXPECT_EQ(Description(w).rfind("<b>Блок</b>", 0), 0u) << Description(w);
  EXPECT_NE(Description(w).find("даже неблокируемые"), std::string::npos);
}

}  // namespace
