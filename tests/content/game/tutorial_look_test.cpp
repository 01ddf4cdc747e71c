// Screenshots of the tutorial at five of its steps (the walk lesson with its pulsing rings, the
// status bar, the halt before the first block with the pause card over it, a slow-motion attack
// lesson, the last pop-up with the combo hint, also in Russian)
// and of the arena pause screen's combo hint for each weapon type, under a private display at
// 1280 x 720. Set STEELWAVE_SCREENSHOT_DIR to keep them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/combos_ui_handler.h"
#include "content/game/tutorial_scene.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/core/time.h"
#include "engine/store/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "game_test_world.h"
#include "window_fixture.h"
#include "match/pause_menu.h"
#include "match/tutorial_manager.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

using gametest::GameTestWorld;

namespace {

// The placed icons of a combo hint (its children that are not start points).
int PlacedIcons(const CombosUIHandler& hint) {
  int count = 0;
  for (engine::Transform* child : hint.transform()->children())
    if (!child->gameObject()->CompareTag("UIStartPoint") && !child->gameObject()->destroyRequested()) ++count;
  return count;
}

glm::vec2 CentreOf(const engine::GameObject* widget) {
  glm::vec3 corners[4];
  widget->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

std::string TitleOf(const CombosUIHandler& hint) {
  const engine::Transform* title = hint.transform()->parent()->Find("Title");
  const auto* label = title ? title->gameObject()->GetComponent<engine::ui::RichText>() : nullptr;
  return label ? label->text() : std::string();
}

class TutorialLookTest : public gametest::WindowedGameTest {
 protected:
  void SetUp() override {
    WindowedGameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    content::game::RegisterTutorialScene(w->engine(), w->content);
  }

  bool FramesUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      w->script->Feed();
      if (!shell->Frame()) return false;
    }
    return done();
  }
};

TEST_F(TutorialLookTest, FiveStepsOfTheTutorial) {
  engine::Engine& e = w->engine();
  ASSERT_TRUE(e.OpenScene("Tutorial"));
  Frames(30);
  auto* tutorial = e.FindObjectOfType<TutorialManager>();
  ASSERT_TRUE(tutorial);

  tutorial->ChangeIndex();
  // Halfway through a pulse of the walk buttons' rings.
  Frames(25);
  Shoot("tutorial_1_walk");
  engine::GameObject* ring = e.Find("TutorialRing");
  ASSERT_TRUE(ring);
  EXPECT_EQ(tutorial->UIanim->GetLayerWeight(1), 1.0f);
  EXPECT_EQ(tutorial->UIanim->GetCurrentStateInfo(1).name.rfind("Pulse", 0), 0u);

  tutorial->popUpIndex = 3;
  Frames(25);
  Shoot("tutorial_3_status_bar");
  EXPECT_EQ(tutorial->UIanim->GetLayerWeight(3), 1.0f);

  tutorial->popUpIndex = 4;
  ASSERT_TRUE(FramesUntil([&] { return e.time().timeScale() == 0.0f; }, 60 * 20)) << "the enemy never came near";
  Frames(2);
  Shoot("tutorial_4_halt");
  EXPECT_TRUE(tutorial->popUps[4]->transform()->Find("Halted")->gameObject()->activeSelf());
  EXPECT_FALSE(tutorial->popUps[4]->transform()->Find("Card")->gameObject()->activeSelf());

  // The pause card over the halt, and back to the halt.
  tutorial->PauseTutorial();
  Frames(3);
  Shoot("tutorial_pause");
  EXPECT_TRUE(tutorial->pauseCard->activeSelf());
  tutorial->ResumeTutorial();
  Frames(2);
  EXPECT_EQ(e.time().timeScale(), 0.0f);

  tutorial->ChangeIndex();
  tutorial->HideUI();
  Frames(3);
  tutorial->popUpIndex = 8;
  tutorial->hideUI = false;
  e.time().timeScale(TutorialManager::kSlowMotion);
  Frames(5);
  Shoot("tutorial_8_slow_motion");

  tutorial->popUpIndex = 15;
  Frames(5);
  Shoot("tutorial_15_combos");
  auto* hint = tutorial->popUps[15]->GetComponentInChildren<CombosUIHandler>();
  ASSERT_TRUE(hint);
  EXPECT_GT(PlacedIcons(*hint), 5);
  EXPECT_EQ(TitleOf(*hint).rfind("Combos for: ", 0), 0u);

  // Shown again with the Russian preference, the title is built in Russian.
  engine::Preferences::Of(e).SetString(kLanguageKey, "ru_RU");
  tutorial->HideUI();
  Frames(2);
  tutorial->hideUI = false;
  Frames(4);
  Shoot("tutorial_15_combos_ru");
  EXPECT_NE(TitleOf(*hint).find("Комбо для: "), std::string::npos);
}

TEST_F(TutorialLookTest, ComboHintOnThePauseScreenForEachWeaponType) {
  engine::Engine& e = w->engine();
  for (const char* type : {"LightSword", "HeavySword", "Katana", "Daggers"}) {
    SCOPED_TRACE(type);
    engine::GameObject* weapon = w->Weapon(type);
    ASSERT_TRUE(weapon);
    w->StoreEquipped(weapon);
    w->OpenArena(ArenaKind::Castle, true);
    Frames(20);
    e.FindObjectOfType<PauseMenu>()->Pause();
    engine::Transform* card = e.Find("PauseMenuUI")->transform()->Find("ComboHintScreen");
    ASSERT_TRUE(card);
    Frames(2);
    if (std::string(type) == "LightSword") Shoot("combo_hint_pause_screen");
    // The pause screen's button opens the card.
    const glm::vec2 button = CentreOf(e.Find("CombosButton"));
    w->script->Press(0, button);
    w->script->Hold(0, 1);
    w->script->Release(0);
    Frames(4);
    ASSERT_TRUE(card->gameObject()->activeSelf());
    Shoot(std::string("combo_hint_") + type);
    auto* hint = card->gameObject()->GetComponentInChildren<CombosUIHandler>();
    ASSERT_TRUE(hint);
    int steps = 0;
    for (const AttackCharacteristics& step : AttackSystem::Instance()->allCombos) steps += step.animTriger.empty() ? 0 : 1;
    EXPECT_EQ(PlacedIcons(*hint), steps);
    EXPECT_EQ(TitleOf(*hint), "Combos for: " + weapon->GetComponent<WeaponProperties>()->nameOfWeapon);
    // Closing the card empties it.
    card->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(PlacedIcons(*hint), 0);
    e.time().timeScale(1.0f);
  }
}

}  // namespace
