// The reduce-motion switch on the settings panel: off on a first run, stored at once when flipped,
// shown again when the menu reopens, and the next arena keeps its camera still.

#include <gtest/gtest.h>

#include <cmath>

#include "combat/camera_shake.h"
#include "content/frontend/menu_backdrop.h"
#include "content/frontend/reduce_motion_setting.h"
#include "engine/services/local_game_services.h"
#include "engine/ui/toggle.h"
#include "menu_test_world.h"
#include "persistence/save_system.h"

namespace {

using menutest::MenuTestWorld;

// Object finds hidden widgets as well, so the switch can be read before the settings panel is
// opened. Call it again after a scene change instead of keeping the pointer.
engine::ui::Toggle* Switch(MenuTestWorld& w) {
  engine::GameObject* o = w.Object("ReduceMotionToggle");
  return o ? o->GetComponent<engine::ui::Toggle>() : nullptr;
}

TEST(ReduceMotionSettingTest, TheSwitchIsStoredAtOnceAndTheNextArenaKeepsItsCameraStill) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  ASSERT_NE(Switch(w), nullptr);
  EXPECT_FALSE(Switch(w)->isOn()) << "off by default";
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  ASSERT_TRUE(w.Tap("ReduceMotionToggle"));
  w.Run(1);
  EXPECT_TRUE(Switch(w)->isOn());
  EXPECT_TRUE(SaveSystem::saveData.reduceMotion);
  // Reads the stored text into a fresh Save, so the check covers what was written and not just the
  // copy in memory.
  Save stored;
  engine::FromJsonOverwrite(engine::Preferences::Of(w.engine()).GetString(kSavedDataKey), stored);
  EXPECT_TRUE(stored.reduceMotion) << "stored with the flip";
  EXPECT_TRUE(stored.musicIsActive) << "the other switches keep their values";

  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_TRUE(Switch(w)->isOn()) << "the panel shows the saved choice";

  w.OpenArena(ArenaKind::Castle, true);
  w.world.Step(2);
  engine::GameObject* gm = w.engine().FindWithTag("GM");
  ASSERT_NE(gm, nullptr);
  CameraShake* shake = gm->GetComponent<CameraShake>();
  // Asks for a shake outright; with reduce motion on, no BeginShake may be left scheduled.
  shake->Shake(0.1f, 0.1f);
  EXPECT_FALSE(shake->IsInvoking("BeginShake"));
  EXPECT_FALSE(w.world.log().HasErrors());
}

// How far the menu's camera travels in `seconds`.
float Drift(MenuTestWorld& w, double seconds) {
  // Without a drifting camera the answer is -1, which fails both kinds of check below, the one for
  // movement and the one for exactly 0.
  auto* drift = w.engine().FindObjectOfType<content::menus::MenuCameraDrift>();
  if (!drift) return -1.0f;
  const float from = drift->transform()->position().x;
  w.world.StepSeconds(seconds);
  // The distance between the start and the end along x, not the length of the path, so a camera
  // that had turned back would measure less.
  return std::abs(drift->transform()->position().x - from);
}

TEST(ReduceMotionSettingTest, TheMenuCameraDriftsUntilTheSwitchStillsItAtOnceAndOnEveryReopening) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  EXPECT_GT(Drift(w, 2.0), 0.05f) << "the camera drifts with reduce motion off";
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  ASSERT_TRUE(w.Tap("ReduceMotionToggle"));
  w.Run(1);
  ASSERT_TRUE(SaveSystem::saveData.reduceMotion);
  // Exactly zero and no tolerance: the camera must stop, not merely slow down.
  EXPECT_EQ(Drift(w, 2.0), 0.0f) << "stilled at once";

  // A failed sign-in keeps the launch screen up (the game's own services answer at once).
  engine::LocalGameServices::Options offline;
  // The launch screen would otherwise move on before its camera could be watched for a second.
  offline.failSignIn = true;
  engine::GameServices::Install(w.engine(), std::make_unique<engine::LocalGameServices>(w.engine(), offline));
  ASSERT_TRUE(w.engine().OpenScene(content::menus::kLaunchScene));
  w.world.Step(2);
  EXPECT_EQ(Drift(w, 1.0), 0.0f) << "the launch screen's camera too";
  ASSERT_EQ(w.engine().activeSceneName(), content::menus::kLaunchScene);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  // Nothing was tapped since the menu reopened, so the stillness comes from the saved choice.
  EXPECT_EQ(Drift(w, 2.0), 0.0f);
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  // A second flip turns the setting off again, which shows that the camera was held still and not
  // disabled for good.
  ASSERT_TRUE(w.Tap("ReduceMotionToggle"));
  w.Run(1);
  EXPECT_GT(Drift(w, 2.0), 0.05f) << "switched off, it drifts again";
}

}  // namespace
