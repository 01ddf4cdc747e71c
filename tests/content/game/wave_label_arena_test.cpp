// In a real arena the HUD's wave number follows the match's waves, and keeps counting once the
// table's last wave repeats.

#include <gtest/gtest.h>

#include "content/hud/wave_label.h"
#include "engine/ui/text.h"
#include "game_test_world.h"

using gametest::GameTestWorld;

namespace {

TEST(WaveLabelArenaTest, CountsTheWavesPlayedPastTheEndOfTheTable) {
  GameTestWorld w;
  ASSERT_TRUE(w.content);
  w.StoreEquipped(w.Weapon("LightSword"));
  w.OpenArena(ArenaKind::Cave, false);
  w.world.Step(1);
  WaveLabel* label = w.engine().FindObjectOfType<WaveLabel>();
  ASSERT_TRUE(label && label->label);
  auto* spawner = w.engine().FindWithTag("GM")->GetComponent<WaveSpawner>();
  ASSERT_TRUE(spawner);
  ASSERT_EQ(label->spawner.get(), spawner);
  EXPECT_EQ(label->label->text(), WaveLabel::Caption(1));
  // Two waves of one enemy each, so the second repeats from the third wave on.
  spawner->waves.resize(2);
  for (Wave& wave : spawner->waves) {
    wave.lightSwordsmanCount = 1;
    wave.heavySwordsmanCount = 0;
    wave.daggersEnemyCount = 0;
    wave.lightSwordsman = w.content->enemies[0]->transform();
  }

  // Every enemy falls as soon as it appears; the spawner closes each wave in turn.
  int closed = 0;
  SpawnState last = spawner->state;
  for (int frame = 0; frame < 60 * 60 && closed < 4; ++frame) {
    for (Enemy* enemy : w.engine().FindObjectsOfType<Enemy>())
      if (enemy->stats.curHealth() > 0) enemy->DamageEnemy(enemy->stats.maxHealth);
    w.world.Step(1);
    if (last == SpawnState::WAITING && spawner->state == SpawnState::COUNTING) {
      ++closed;
      EXPECT_EQ(label->label->text(), WaveLabel::Caption(closed + 1));
    }
    last = spawner->state;
  }
  EXPECT_EQ(closed, 4);
  EXPECT_EQ(spawner->nextWave, 1) << "the table's last wave repeats";
  EXPECT_EQ(label->wave(), 5);
}

}  // namespace
