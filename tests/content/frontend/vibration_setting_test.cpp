// The vibration switch on the settings panel: there only where the device can vibrate, on by
// default, stored at once when flipped, and the next arena's blows buzz no more.

#include <gtest/gtest.h>

#include <memory>

#include "combat/player.h"
#include "engine/services/haptics.h"
#include "engine/ui/toggle.h"
#include "menu_test_world.h"
#include "persistence/save_system.h"

namespace {

using menutest::MenuTestWorld;

// Finds the vibration switch in the current menu, or null when the panel has none, so the tests
// can check for its absence and get the live object after each scene change. One test runs without
// a motor; the other installs a recording one, flips the switch and follows the choice through the
// stored save, a reopened menu and a fight in an arena.
engine::ui::Toggle* Switch(MenuTestWorld& w) {
  engine::GameObject* o = w.Object("VibrationToggle");
  return o ? o->GetComponent<engine::ui::Toggle>() : nullptr;
}

TEST(VibrationSettingTest, WithoutAMotorThePanelHasNoVibrationRow) {
  MenuTestWorld w;
  ASSERT_TRUE(w.content);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(2);
  // Another switch of the panel is there, so the missing vibration row is not just a panel that
  // was never built.
  EXPECT_NE(w.Object("ReduceMotionToggle"), nullptr);
  EXPECT_EQ(w.Object("Vibration"), nullptr);
  EXPECT_EQ(Switch(w), nullptr);
}

TEST(VibrationSettingTest, TheSwitchIsOnByDefaultStoredAtOnceAndTheNextArenaStaysStill) {
  engine::RecordingVibrationMotor* motor = nullptr;
  MenuTestWorld w([&motor](engine::Engine& e) {
    auto recording = std::make_unique<engine::RecordingVibrationMotor>();
    // Taken before Haptics becomes the owner, so the test can read what was played at the end.
    motor = recording.get();
    engine::Haptics::Install(e, std::move(recording));
  });
  ASSERT_TRUE(w.content);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  ASSERT_NE(Switch(w), nullptr);
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_TRUE(Switch(w)->isOn()) << "on by default";
  ASSERT_TRUE(w.Tap("VibrationToggle"));
  w.Run(1);
  EXPECT_FALSE(Switch(w)->isOn());
  EXPECT_FALSE(SaveSystem::saveData.vibrationIsActive);
  // Read back from the stored text into a fresh Save, which proves the flip was written and not
  // only held in memory.
  Save stored;
  engine::FromJsonOverwrite(engine::Preferences::Of(w.engine()).GetString(kSavedDataKey), stored);
  EXPECT_FALSE(stored.vibrationIsActive) << "stored with the flip";
  EXPECT_FALSE(stored.reduceMotion) << "the other switches keep their values";

  // The reopened scene builds its panel anew, so the switch can only be off because of the saved
  // choice.
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.world.Step(5);
  ASSERT_TRUE(w.Tap("SettingsButton"));
  w.Run();
  w.world.StepSeconds(0.5);
  EXPECT_FALSE(Switch(w)->isOn()) << "the panel shows the saved choice";

  w.OpenArena(ArenaKind::Forest, true);
  w.world.Step(2);
  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::lightSwordsman, 1.5f);
  w.world.Step(1);
  // One blow each way: the fighter takes 10, then the enemy takes its full health.
  w.Fighter()->GetComponent<Player>()->DamagePlayer(10, enemy->gameObject(), false);
  enemy->DamageEnemy(enemy->stats.maxHealth);
  w.world.Step(3);
  EXPECT_TRUE(motor->played().empty());
  EXPECT_FALSE(w.world.log().HasErrors());
}

}  // namespace
