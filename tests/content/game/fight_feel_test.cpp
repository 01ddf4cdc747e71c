// The feel of a fight in numbers, headless: how far a blow throws an enemy back, how far a combo
// step and a dash carry the fighter, and that enemies come to the fighter and strike.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/player.h"
#include "game_test_world.h"

using gametest::GameTestWorld;

namespace {

struct Blow {
  const char* weaponType;
  TypeOfEnemy enemy;
  float minPush, maxPush;  // units the enemy is thrown back by the opening blow
};

TEST(FightFeelTest, BlowsPushEnemiesBackALittleAndStepsCarryTheFighterForward) {
  const Blow blows[] = {{"LightSword", TypeOfEnemy::lightSwordsman, 0.2f, 1.5f},
                        {"HeavySword", TypeOfEnemy::heavySwordsman, 0.2f, 2.0f},
                        {"Katana", TypeOfEnemy::daggersEnemy, 0.2f, 1.5f},
                        {"Daggers", TypeOfEnemy::lightSwordsman, 0.1f, 1.0f}};
  GameTestWorld w;
  ASSERT_TRUE(w.content);
  for (const Blow& blow : blows) {
    SCOPED_TRACE(blow.weaponType);
    w.StoreEquipped(w.Weapon(blow.weaponType));
    w.OpenArena(ArenaKind::Forest, true);
    w.world.Step(2);
    w.Fighter()->GetComponent<CharacterManager>()->invulnerableTime = 100.0f;
    Enemy* enemy = w.PlaceEnemy(blow.enemy, 1.2f);
    w.world.Step(1);
    const float fighterFrom = w.Fighter()->transform()->position().x;
    const float enemyFrom = enemy->transform()->position().x;
    const int health = enemy->stats.curHealth();
    w.QueueSwipe("LeftOrRight");
    ASSERT_TRUE(w.world.StepUntil([&] { return enemy->stats.curHealth() < health; }, 60));
    float furthest = 0.0f;
    // The stun keeps the enemy from walking back: its drift is the blow's push.
    for (int i = 0; i < 30; ++i) {
      w.world.Step(1);
      furthest = std::max(furthest, enemy->transform()->position().x - enemyFrom);
    }
    const float stepped = w.Fighter()->transform()->position().x - fighterFrom;
    std::printf("%-10s pushes %-5s back %.2f units; the step carries the fighter %.2f units\n", blow.weaponType,
                blow.enemy == TypeOfEnemy::heavySwordsman ? "heavy" : "light", furthest, stepped);
    EXPECT_GT(furthest, blow.minPush);
    EXPECT_LT(furthest, blow.maxPush);
    EXPECT_GT(stepped, 0.05f);
    EXPECT_LT(stepped, 1.0f);
  }
}

TEST(FightFeelTest, ADashCoversAFewUnits) {
  GameTestWorld w;
  ASSERT_TRUE(w.content);
  w.OpenArena(ArenaKind::Forest, true);
  w.world.Step(10);
  CharacterManager* character = w.Fighter()->GetComponent<CharacterManager>();
  const float from = w.Fighter()->transform()->position().x;
  character->Dash();
  w.world.StepSeconds(0.8);
  const float covered = w.Fighter()->transform()->position().x - from;
  std::printf("a dash covers %.2f units\n", covered);
  EXPECT_GT(covered, 2.0f);
  EXPECT_LT(covered, 4.5f);
}

TEST(FightFeelTest, TheWavesReachTheFighterAndStrike) {
  GameTestWorld w;
  ASSERT_TRUE(w.content);
  w.OpenArena(ArenaKind::Forest, false);
  Player* player = w.Fighter()->GetComponent<Player>();
  ASSERT_NE(player, nullptr);
  const int health = player->stats.curHealth();
  ASSERT_TRUE(w.world.StepUntil([&] { return player->stats.curHealth() < health; }, 60 * 30)) << "no enemy struck in 30 s";
  std::printf("first blow on the fighter after %.2f s\n", w.world.time().time());
}

}  // namespace
