/*
 * Checks the wave spawner's cycle of pause, spawning, waiting for a clear arena and counting
 * again. Arena builds a spawner from a wave table, and Spawned rebuilds the order of spawns from
 * the log, so template names double as the expected results. Most tests use untagged templates
 * that let a wave close without a fight; the test about the end of a wave swaps in a real enemy
 * template to hold it open.
 */
#include "enemies/wave_spawner.h"

#include <gtest/gtest.h>

#include "arena_fixture.h"

namespace {

class WaveSpawnerTest : public arena::ArenaTest {
 protected:
  // Templates that are not tagged "Enemy" leave the arena clear at once.
  void Arena(std::vector<Wave> table, int spawnPointCount = 2, const std::vector<std::string>& names = {}) {
    BuildArena([&](engine::Engine& e) {
      spawner = gmObject->AddComponent<WaveSpawner>();
      for (const std::string& name : names) templates[name] = e.CreateTemplate(name)->transform();
      for (Wave& wave : table) {
        // A kind whose name was not asked for keeps the table's own pointer, so a test lists only
        // the templates it needs.
        wave.lightSwordsman = templates.count("L") ? templates["L"] : wave.lightSwordsman;
        wave.heavySwordsman = templates.count("H") ? templates["H"] : wave.heavySwordsman;
        wave.daggersEnemy = templates.count("D") ? templates["D"] : wave.daggersEnemy;
      }
      // The spawner gets its own copy, so the templates must be filled in first. Later changes
      // have to go through spawner->waves.
      spawner->waves = table;
      for (int i = 0; i < spawnPointCount; ++i) {
        engine::GameObject* point = e.CreateObject("Spawn" + std::to_string(i));
        // Point 0 lies at x = -6 and point 1 at x = 6, so a position tells which point was used.
        point->transform()->position({-6.0f + 12.0f * float(i), 0.0f, 0.0f});
        spawner->spawnPoints.push_back(point->transform());
      }
    });
  }
  std::vector<std::string> Spawned() {
    std::vector<std::string> out;
    const std::string prefix = "Spawning Enemy: ";
    // rfind with start 0 can match only at the beginning of the line, so text that merely contains
    // the prefix is left out.
    for (const engine::LogLine& line : world.log().Captured())
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
    return out;
  }
  WaveSpawner* spawner = nullptr;
  std::map<std::string, engine::Transform*> templates;
};

// rate is used as the seconds to wait after each spawn, not as spawns per second. The templates
// stay unset until Arena fills them in.
Wave Counts(int light, int heavy, int daggers, float rate) {
  Wave w;
  w.lightSwordsmanCount = light;
  w.heavySwordsmanCount = heavy;
  w.daggersEnemyCount = daggers;
  w.rate = rate;
  return w;
}

TEST_F(WaveSpawnerTest, KindsAreInterleavedWithAWaitAfterEverySpawn) {
  // Kinds take turns in the order light, heavy, daggers, and one with nothing left is skipped: two
  // light and one daggers give L, D, L.
  Arena({Counts(2, 0, 1, 0.5f)}, 2, {"L", "H", "D"});
  world.StepUntil([&] { return spawner->state == SpawnState::SPAWNING; }, 600);
  const double start = world.time().time();
  EXPECT_NEAR(start, 2.0, 0.04) << "after the pause";
  std::vector<double> at;
  size_t seen = Spawned().size();
  // The first enemy comes in the same frame that the state turns to SPAWNING, so its time is
  // entered as 0.0 by hand.
  ASSERT_EQ(seen, 1u);
  at.push_back(0.0);
  double waiting = -1.0;
  for (int frame = 0; frame < 200 && waiting < 0.0; ++frame) {
    world.Step();
    if (Spawned().size() > seen) {
      seen = Spawned().size();
      at.push_back(world.time().time() - start);
    }
    if (spawner->state == SpawnState::WAITING) waiting = world.time().time() - start;
  }
  EXPECT_EQ(Spawned(), (std::vector<std::string>{"L", "D", "L"}));
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[1], 0.5, 0.02);
  EXPECT_NEAR(at[2], 1.0, 0.02);
  // The last spawn is followed by its wait too: spawns at 0, 0.5 and 1.0, and the state changes at
  // 1.5.
  EXPECT_NEAR(waiting, 1.5, 0.02);
}

TEST_F(WaveSpawnerTest, TheLastWaveRepeats) {
  Arena({Counts(1, 0, 0, 0.1f), Counts(0, 1, 0, 0.1f), Counts(0, 0, 1, 0.1f)}, 1, {"L", "H", "D"});
  // Long enough for at least five waves. Only the first five are compared, so the exact number
  // that fit does not matter.
  world.StepSeconds(25.0);
  const std::vector<std::string> spawned = Spawned();
  ASSERT_GE(spawned.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(spawned.begin(), spawned.begin() + 5),
            (std::vector<std::string>{"L", "H", "D", "D", "D"}));
  // The index stops at the last entry, 2, instead of running past the table or going back to 0.
  EXPECT_EQ(spawner->nextWave, 2);
}

TEST_F(WaveSpawnerTest, AWaveEndsAtTheFirstSearchWithNoEnemyAfterSpawningIsOver) {
  Arena({Counts(2, 0, 0, 0.5f)}, 1);
  engine::GameObject* enemyTemplate = EnemyTemplate(world.engine(), "Light");
  // Written to the spawner's own table, since Arena has already copied the one it was given.
  spawner->waves[0].lightSwordsman = enemyTemplate->transform();
  world.StepUntil([&] { return spawner->state == SpawnState::SPAWNING; }, 600);
  // The first enemy dies while the wave is still coming: the wave goes on.
  world.Step();
  for (engine::GameObject* enemy : world.engine().FindGameObjectsWithTag("Enemy")) world.engine().Destroy(enemy);
  // 0.3 s is less than the 0.5 s between spawns, so the arena is empty here while the second enemy
  // is still to come. An empty arena must not end the wave yet.
  world.StepSeconds(0.3);
  EXPECT_EQ(spawner->state, SpawnState::SPAWNING);
  world.StepUntil([&] { return spawner->state == SpawnState::WAITING; }, 600);
  // Waiting starts with a full second on the search timer, so no search happens in the frame that
  // enters this state.
  EXPECT_FLOAT_EQ(spawner->searchCountdown, 1.0f);
  // A survivor keeps the spawner waiting.
  world.StepSeconds(3.0);
  EXPECT_EQ(spawner->state, SpawnState::WAITING);
  for (engine::GameObject* enemy : world.engine().FindGameObjectsWithTag("Enemy")) world.engine().Destroy(enemy);
  const double killedAt = world.time().time();
  world.StepUntil([&] { return spawner->state == SpawnState::COUNTING; }, 600);
  const double seen = world.time().time();
  EXPECT_GT(seen, killedAt);
  // The kill can fall anywhere between two searches, so it may take up to a second to be noticed,
  // plus a little for whole frames.
  EXPECT_LE(seen - killedAt, 1.0 + 0.04) << "searched once a second";
  // The divider stands at 1 before any wave is closed, so 2 means exactly one settlement.
  EXPECT_EQ(style->totalDivider, 2) << "the wave's style points were settled";
}

TEST_F(WaveSpawnerTest, NoWavesOrNoSpawnPointsSpawnNothingAndTheMatchGoesOn) {
  struct Case {
    std::vector<Wave> table;
    int points;
    const char* line;
  };
  const Case cases[] = {{{Counts(2, 0, 0, 0.1f)}, 0, "No spawn points referenced"},
                        {{}, 2, "the wave table is empty"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Arena(c.table, c.points, {"L"});
    world.StepSeconds(10.0);
    // Reported once, not in every frame of the ten seconds.
    EXPECT_EQ(world.log().Count(c.line), 1);
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(style->totalDivider, 1) << "no wave is ever closed";
    // No spawning routine may be left running when there is nothing to spawn.
    EXPECT_EQ(world.engine().routineCount(), 0u);
  }
}

TEST_F(WaveSpawnerTest, AnEmptySpawnPointFallsBackToTheFirst) {
  Arena({Counts(6, 0, 0, 0.05f)}, 2, {"L"});
  spawner->spawnPoints[1] = nullptr;
  // Covers the 2 s pause and six spawns 0.05 s apart, done after about 2.3 s.
  world.StepSeconds(3.0);
  int placed = 0;
  for (const auto& o : world.engine().activeScene().objects())
    if (o->name() == "L") {
      // Copies carry the template's name. All six must stand at point 0, including those meant for
      // the emptied slot, and none may be lost.
      EXPECT_FLOAT_EQ(o->transform()->position().x, -6.0f);
      ++placed;
    }
  EXPECT_EQ(placed, 6);
}

}  // namespace
