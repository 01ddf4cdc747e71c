/*
 * Puts enemies into a small arena world and checks when they strike, how stun and death unfold,
 * and which effects, coins and points follow. A test calls Arena to build the templates, uses
 * PlaceFighter where distance matters, spawns from the light template, then steps the world or
 * calls DamageEnemy directly. Effects are recognised by the names given to their templates, which
 * is what CountNamed looks for. Enemy::changeToDropCoin is static and carries over from kill to
 * kill, so a test whose outcome hangs on the coin sets it just before the kill.
 */
#include "enemies/enemy.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/store/preferences.h"
#include "arena_fixture.h"

namespace {

using arena::EnemyParts;

class EnemyTest : public arena::ArenaTest {
 protected:
  // May be called several times in one test: each call starts a fresh arena and sets the template
  // pointers below again, so pointers from an earlier call must not be used afterwards.
  void Arena(bool blood = true) {
    BuildArena([&](engine::Engine& e) {
      light = EnemyTemplate(e, "Light");
      hitBlood = Effect(e, "HitBlood");
      burst = Effect(e, "Burst");
      deathFx = Effect(e, "DeathFx");
      coin = Effect(e, "Coin");
      stain = Effect(e, "Stain");
      Enemy* enemy = light->GetComponent<Enemy>();
      enemy->damageBloodParticles = hitBlood;
      enemy->bloodBurstParticles = burst;
      enemy->deathParticles = deathFx;
      enemy->Coin = coin;
      // All four slots hold the same effect, so the count of "Stain" does not depend on which slot
      // a death uses.
      enemy->bloodStains = {stain, stain, stain, stain};
    });
    // Saved before the step below, so that frame already runs under the chosen setting.
    SaveSystem::saveData.bloodIsActivce = blood;
    SaveSystem::Instance()->Save();
    world.Step();
  }

  engine::GameObject* light = nullptr;
  engine::GameObject* hitBlood = nullptr;
  engine::GameObject* burst = nullptr;
  engine::GameObject* deathFx = nullptr;
  engine::GameObject* coin = nullptr;
  engine::GameObject* stain = nullptr;
};

TEST_F(EnemyTest, AttackDecisionByDistance) {
  struct Case {
    float distance;
    bool inReach;
    float cooldownAfter;  // < 0: counted down below the template's 0.5
  };
  // Reach ends just short of 1.2: 1.19 attacks and 1.2 does not. Out of reach nothing counts down;
  // at 1.2 and 1.5 the cooldown keeps its 0.5, while from 2.0 on it is set to 0.2.
  const Case cases[] = {
      {1.0f, true, -1.0f},  {1.19f, true, -1.0f}, {1.2f, false, 0.5f},
      {1.5f, false, 0.5f},  {2.0f, false, 0.2f},  {4.0f, false, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    Arena();
    PlaceFighter(c.distance);
    EnemyParts e = Spawn(light, {0.0f, 0.0f});
    // Six frames are enough to see the cooldown move but too few to use up 0.5 s, so no strike may
    // have started in any of the cases.
    world.Step(6);
    EXPECT_EQ(e.enemy->isAttacking, c.inReach);
    if (c.cooldownAfter < 0.0f) {
      EXPECT_LT(e.enemy->AttackCooldownTime, 0.5f);
      EXPECT_GT(e.enemy->AttackCooldownTime, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(e.enemy->AttackCooldownTime, c.cooldownAfter);
    }
    EXPECT_TRUE(e.probe->attackStarts.empty());
  }
}

TEST_F(EnemyTest, FirstStrikeComesAFifthOfASecondAfterArrivingAndLaterOnesAfterTheCooldown) {
  Arena();
  character->enabled(false);  // no knock-back: the fighter stays in reach
  PlaceFighter(3.0f);
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  // At distance 3 the cooldown is set to 0.2 and stays there, which is why the first strike after
  // arriving comes sooner than the later ones.
  world.Step(3);
  EXPECT_FLOAT_EQ(e.enemy->AttackCooldownTime, 0.2f);
  PlaceFighter(1.0f);
  const double arrived = world.time().time();
  world.StepSeconds(1.5);
  ASSERT_GE(e.probe->attackStarts.size(), 2u);
  const double first = e.probe->attackStarts[0] - arrived;
  // The small 1e-6 allows for rounding in the summed frame times; the upper bound grants two whole
  // frames and a half on top of the 0.2 s.
  EXPECT_GE(first, 0.2 - 1e-6);
  EXPECT_LE(first, 0.2 + 2.5 / 60.0) << "the countdown, then the frame that strikes";
  // The hit frame ends the attack; the 0.5 s cooldown counts only in Idle or Running.
  const double gap = e.probe->attackStarts[1] - e.probe->attackStarts[0];
  // One full cycle is the swing up to its hit frame plus the 0.5 s cooldown, which starts only
  // afterwards. Were the cooldown to run during the swing, the gap would fall below this bound.
  EXPECT_GE(gap, 0.5 + arena::kHitFrame - 1e-6);
  EXPECT_LE(gap, 0.5 + arena::kHitFrame + 3.0 / 60.0);
}

TEST_F(EnemyTest, AReadyFighterHoldsItsBlowWhileThePlayerIsInvulnerable) {
  Arena();
  PlaceFighter(1.0f);
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  // Far longer than the second stepped below, so it cannot run out by itself. In that second the
  // 0.5 s cooldown reaches zero and the strike is held back by this value alone.
  character->invulnerableTime = 100.0f;
  world.StepSeconds(1.0);
  EXPECT_TRUE(e.probe->attackStarts.empty());
  EXPECT_LE(e.enemy->AttackCooldownTime, 0.0f);
  character->invulnerableTime = 0.0f;
  world.Step();
  EXPECT_EQ(e.probe->attackStarts.size(), 1u) << "strikes in the first frame the player can be hit";
}

TEST_F(EnemyTest, EveryHitRestartsTheStun) {
  Arena();
  PlaceFighter(1.0f);
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  world.Step();
  // Zero damage leaves health at 100 but still stuns, so the test can hit repeatedly without
  // killing.
  e.enemy->DamageEnemy(0);
  EXPECT_TRUE(e.enemy->isHurting);
  EXPECT_EQ(e.enemy->stats.curHealth(), 100);
  world.StepSeconds(0.4);
  EXPECT_FALSE(e.enemy->canAttack);
  e.enemy->DamageEnemy(0);
  EXPECT_FLOAT_EQ(e.enemy->stunnedDuration, Enemy::kStunSeconds);
  // Now 1.0 s after the first hit but 0.6 s after the second. A stun counted from the first hit
  // would have ended at 0.65 s; the restarted one has 0.05 s left, which the next 0.1 s uses up.
  world.StepSeconds(0.6);
  EXPECT_TRUE(e.enemy->isHurting) << "the second hit counts 0.65 s afresh";
  EXPECT_TRUE(e.enemy->isAttacking);
  world.StepSeconds(0.1);
  EXPECT_FALSE(e.enemy->isHurting);
  EXPECT_TRUE(e.enemy->canAttack);
  // The counter is refilled when the stun ends, so the next hit starts from the full time again.
  EXPECT_FLOAT_EQ(e.enemy->stunnedDuration, Enemy::kStunSeconds);
}

TEST_F(EnemyTest, AStunnedFightersHitFrameDamagesNobodyButEndsTheAttack) {
  Arena();
  PlaceFighter(1.0f);
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  world.Step();
  e.enemy->isHurting = true;
  // Called directly in place of the animation's hit frame, so the result does not depend on when a
  // swing gets there.
  e.enemy->ApplyDamage();
  EXPECT_EQ(player->stats.curHealth(), 100);
  e.enemy->isHurting = false;
  // Set by hand so that the check below shows the hit frame clearing it.
  e.enemy->canParry = true;
  e.enemy->ApplyDamage();
  EXPECT_EQ(player->stats.curHealth(), 90);
  EXPECT_FALSE(e.enemy->canParry);
  world.Step(2);
  EXPECT_GT(fighter->transform()->position().x, 1.2f) << "pushed away from the fighter on its left";
}

TEST_F(EnemyTest, BloodEffectsFollowTheSetting) {
  for (bool blood : {true, false}) {
    SCOPED_TRACE(blood ? "blood on" : "blood off");
    Arena(blood);
    EnemyParts e = Spawn(light, {0.0f, 0.0f});
    // A Ref turns false once its object is removed, so it can be tested after the step, when the
    // raw e.root would dangle.
    const engine::Ref<engine::GameObject> root(e.root);
    world.Step();
    e.enemy->DamageEnemy(40);
    EXPECT_EQ(CountNamed("HitBlood"), blood ? 1 : 0);
    EXPECT_EQ(CountNamed("Burst"), blood ? 1 : 0);
    // With the counter at 2 the next kill is certain to drop a coin, which keeps chance out of the
    // last count.
    Enemy::changeToDropCoin = 2;
    e.enemy->DamageEnemy(100);
    EXPECT_EQ(e.enemy->stats.curHealth(), 0);
    EXPECT_EQ(CountNamed("DeathFx"), blood ? 1 : 0);
    EXPECT_EQ(CountNamed("Burst"), blood ? 3 : 0) << "one per hit and one at death";
    EXPECT_EQ(CountNamed("Stain"), blood ? 1 : 0);
    EXPECT_EQ(CountNamed("Coin"), 1) << "the coin does not depend on blood";
    world.Step();
    EXPECT_FALSE(root) << "removed at the end of the frame";
  }
}

TEST_F(EnemyTest, EmptyEffectStainAndCoinSlotsSpawnNothing) {
  Arena();
  // The slots are emptied on the template before Spawn, so the spawned enemy starts with nothing
  // to create.
  Enemy* t = light->GetComponent<Enemy>();
  t->damageBloodParticles = nullptr;
  t->bloodBurstParticles = nullptr;
  t->deathParticles = nullptr;
  t->Coin = nullptr;
  t->bloodStains = {};
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  world.Step();
  // The count includes the living enemy. It still holds right after the kill because a dead enemy
  // is only removed at the end of the frame.
  const size_t before = world.engine().activeScene().objects().size();
  // A drop is due, so the missing coin is really asked for; the counter goes back to 0 although
  // nothing appears.
  Enemy::changeToDropCoin = 3;
  e.enemy->DamageEnemy(500);
  EXPECT_EQ(world.engine().activeScene().objects().size(), before);
  EXPECT_EQ(Enemy::changeToDropCoin, 0);
  world.Step();
  EXPECT_FALSE(world.log().HasErrors());
}

TEST_F(EnemyTest, TheSharedCoinCounter) {
  // First kill never drops; the second with probability 3/4; a third after two misses always.
  int secondDrops = 0;
  // With 120 seeds about 90 second kills should drop. The bounds below accept 73 to 107, and fixed
  // seeds make the result the same on every run.
  const int seeds = 120;
  for (int seed = 1; seed <= seeds; ++seed) {
    Arena();
    world.engine().random().Seed(std::uint64_t(seed));
    Enemy::changeToDropCoin = 0;
    std::vector<bool> drops;
    for (int kill = 0; kill < 3; ++kill) {
      const int before = CountNamed("Coin");
      Spawn(light, {0.0f, 0.0f}).enemy->DamageEnemy(1000);
      // Compared with the count before the kill, so a coin still lying there from an earlier kill
      // is not taken for a new one.
      drops.push_back(CountNamed("Coin") > before);
      world.Step();
    }
    EXPECT_FALSE(drops[0]);
    if (drops[1]) ++secondDrops;
    // Only a second miss forces the third drop; after a drop the counter has started over and the
    // third kill proves nothing.
    if (!drops[1]) {
      EXPECT_TRUE(drops[2]) << "seed " << seed;
    }
  }
  EXPECT_GT(secondDrops, seeds * 60 / 100);
  EXPECT_LT(secondDrops, seeds * 90 / 100);
}

TEST_F(EnemyTest, TheTutorialsThreeMakesTheNextKillDropAtTheFighter) {
  Arena();
  Enemy::changeToDropCoin = 3;
  EnemyParts e = Spawn(light, {2.0f, 1.0f});
  e.enemy->DamageEnemy(1000);
  EXPECT_EQ(Enemy::changeToDropCoin, 0);
  // The coin appears 0.7 above the enemy's position: 1.0 + 0.7 = 1.7.
  EXPECT_EQ(e.enemy->dropPos, glm::vec2(2.0f, 1.7f));
  engine::GameObject* dropped = world.engine().Find("Coin");
  ASSERT_NE(dropped, nullptr);
  EXPECT_FLOAT_EQ(dropped->transform()->position().y, 1.7f);
}

TEST_F(EnemyTest, StrikesAfterTheKillingOneInTheSameFrameChangeNothing) {
  Arena();
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  world.Step();
  Enemy::changeToDropCoin = 0;
  e.enemy->DamageEnemy(100);
  // Taken after the killing blow, so it already holds that kill's turn; the two blows on the dead
  // enemy must leave it alone.
  const int counter = Enemy::changeToDropCoin;
  e.enemy->DamageEnemy(50);
  e.enemy->DamageEnemy(50);
  EXPECT_EQ(Enemy::changeToDropCoin, counter) << "one turn of the coin counter";
  EXPECT_EQ(CountNamed("DeathFx"), 1);
  // The score is read after three seconds. A kill is worth 100, so counting the extra blows as
  // kills would show 200 or more.
  world.StepSeconds(3.0);
  EXPECT_EQ(score->scoreTextValue, 100) << "one kill";
}

TEST_F(EnemyTest, TwoKillsInOneFrameEachCountAndMayEachDrop) {
  Arena();
  EnemyParts a = Spawn(light, {0.0f, 0.0f});
  EnemyParts b = Spawn(light, {1.0f, 0.0f});
  world.Step();
  Enemy::changeToDropCoin = 2;
  a.enemy->DamageEnemy(100);
  EXPECT_EQ(Enemy::changeToDropCoin, 0);
  // The first kill has just reset the counter to 0, and from 0 a kill never drops, so the coin
  // count stays at 1.
  b.enemy->DamageEnemy(100);
  EXPECT_GE(Enemy::changeToDropCoin, 1);
  EXPECT_EQ(CountNamed("Coin"), 1);
  Enemy::changeToDropCoin = 2;
  EnemyParts c = Spawn(light, {0.0f, 0.0f});
  EnemyParts d = Spawn(light, {1.0f, 0.0f});
  world.Step();
  c.enemy->DamageEnemy(100);
  // Set again between the two kills because the first one resets it. Both now drop, giving 1 + 2 =
  // 3 coins.
  Enemy::changeToDropCoin = 2;
  d.enemy->DamageEnemy(100);
  EXPECT_EQ(CountNamed("Coin"), 3) << "each kill drops its own coin";
  world.StepSeconds(3.0);
  EXPECT_EQ(score->scoreTextValue, 400);
}

TEST_F(EnemyTest, HealthStaysWithinItsRangeAndTheLastBlowPlaysDeath) {
  Arena();
  EnemyParts e = Spawn(light, {0.0f, 0.0f});
  world.Step();
  // Values above the maximum are cut to 100, and negative damage cannot lift health past it
  // either.
  e.enemy->stats.curHealth(500);
  EXPECT_EQ(e.enemy->stats.curHealth(), 100);
  e.enemy->DamageEnemy(-20);
  EXPECT_EQ(e.enemy->stats.curHealth(), 100);
  e.enemy->DamageEnemy(99);
  EXPECT_EQ(e.enemy->stats.curHealth(), 1);
  EXPECT_FALSE(e.enemy->dead());
  // 7 points against 1 left stop at 0 instead of going to -6, and removal is requested within the
  // same call, before any step.
  e.enemy->DamageEnemy(7);
  EXPECT_EQ(e.enemy->stats.curHealth(), 0);
  EXPECT_TRUE(e.enemy->dead());
  EXPECT_TRUE(e.root->destroyRequested());
}

TEST_F(EnemyTest, FarApartEnemiesPassThroughEachOther) {
  Arena();
  PlaceFighter(10.0f);
  Spawn(light, {0.0f, 0.0f});
  // The switch is a world-wide setting for layer 9 against itself, renewed as the distance
  // changes: ignored with the player 10 away, active again one frame after it stands at 2.
  world.Step(2);
  EXPECT_TRUE(engine::PhysicsWorld::Of(world.engine()).GetIgnoreLayerCollision(9, 9));
  PlaceFighter(2.0f);
  world.Step();
  EXPECT_FALSE(engine::PhysicsWorld::Of(world.engine()).GetIgnoreLayerCollision(9, 9));
}

}  // namespace
