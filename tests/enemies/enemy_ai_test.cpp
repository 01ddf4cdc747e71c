/*
 * Checks how an enemy finds, faces and chases its target, and how it receives its weapons. Each
 * test builds an arena with a fighter at x = 5, unless it asks for none, spawns an enemy from a
 * template and steps the world by counted frames, so positions and search times can be worked out
 * by hand. Changes to a template must come before Spawn, since the copy takes its values from it.
 * The equip tests look at the hands right after spawning, without a step.
 */
#include "enemies/enemy_ai.h"

#include <set>

#include <gtest/gtest.h>

#include "arena_fixture.h"
#include "enemies/enemy_equip.h"
#include "enemies/enemy_weapon_properties.h"
#include "engine/render/sprite_renderer.h"

namespace {

using arena::EnemyParts;

// Adds one template, "Runner", whose speed each test chooses.
class EnemyAITest : public arena::ArenaTest {
 protected:
  void Arena(int speed, bool withFighter = true) {
    BuildArena([&](engine::Engine& e) { runner = EnemyTemplate(e, "Runner", speed); }, withFighter);
    // One step lets the arena's own objects start before an enemy joins them.
    world.Step();
  }
  engine::GameObject* runner = nullptr;
};

TEST_F(EnemyAITest, RunsTowardTheTargetButNeverPastIt) {
  struct Case {
    float start;
    float frameTime;
    float expectedX;
  };
  // Speed 30: one long frame would carry it 10 units; it stops on the target.
  const Case cases[] = {{0.0f, 1.0f / 3.0f, 5.0f}, {10.0f, 1.0f / 3.0f, 5.0f}, {0.0f, 0.02f, 0.5f + 0.6f}};
  // The first step covers 30 / 60 = 0.5 units. The long frame would then take the first enemy from
  // 0.5 to 10.5 and the second from 9.5 to -0.5, so both stop at 5. The short frame adds 30 * 0.02
  // = 0.6 and ends at 1.1.
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.start));
    Arena(30);
    EnemyParts e = Spawn(runner, {c.start, 0.0f});
    world.Step();  // finds the target and runs its first 1/60 s
    world.engine().RunFrame(c.frameTime);
    EXPECT_NEAR(e.root->transform()->position().x, c.expectedX, 1e-4f);
    EXPECT_TRUE(e.ai->isRunning);
    EXPECT_FLOAT_EQ(e.root->transform()->position().z, 0.0f);
  }
}

TEST_F(EnemyAITest, StandsWithinReachOrWhileAttacking) {
  Arena(5);
  // The distance is exactly 1.2, so the enemy starts to run only when the target is farther than
  // that.
  EnemyParts e = Spawn(runner, {5.0f - 1.2f, 0.0f});
  world.Step(3);
  EXPECT_FLOAT_EQ(e.root->transform()->position().x, 3.8f) << "exactly 1.2 away does not move";
  EXPECT_FALSE(e.ai->isRunning);
  EnemyParts far = Spawn(runner, {0.0f, 0.0f});
  // Gives the far enemy one step of running, so that the stop afterwards is a real change.
  world.Step();
  far.enemy->isHurting = true;
  const float stoppedAt = far.root->transform()->position().x;
  world.Step(5);
  EXPECT_FLOAT_EQ(far.root->transform()->position().x, stoppedAt) << "a stunned fighter stays";
  EXPECT_FALSE(far.ai->isRunning);
}

TEST_F(EnemyAITest, TurnsTowardTheTargetAndNotAtTheSameX) {
  struct Case {
    glm::vec2 enemyAt;
    bool facingLeft;
    float scaleX;
  };
  const Case cases[] = {{{8.0f, 0.0f}, true, -1.0f}, {{0.0f, 0.0f}, false, 1.0f}, {{5.0f, 3.0f}, false, 1.0f}};
  // An enemy at 8 has the target on its left and is mirrored to scale -1; at 0 it keeps facing
  // right. At the same x there is no side to turn to, whatever the height, so the start direction
  // stays.
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.enemyAt.x) + ", " + std::to_string(c.enemyAt.y));
    Arena(0);
    EnemyParts e = Spawn(runner, c.enemyAt);
    world.Step(3);
    EXPECT_EQ(e.ai->facingLeft, c.facingLeft);
    EXPECT_FLOAT_EQ(e.root->transform()->localScale().x, c.scaleX);
  }
}

TEST_F(EnemyAITest, SpeedIsDrawnFromTheRangeTopExcluded) {
  std::set<int> seen;
  for (int seed = 1; seed <= 40; ++seed) {
    Arena(0);
    // Seeded after the arena's own step and before the spawn, so each round draws from a known
    // state.
    world.engine().random().Seed(std::uint64_t(seed));
    // The template is changed, not a copy, so the enemy spawned next draws from 3 up to but not
    // including 6.
    Enemy* t = runner->GetComponent<Enemy>();
    t->stats.minSpeed = 3;
    t->stats.maxSpeed = 6;
    EnemyParts e = Spawn(runner, {0.0f, 0.0f});
    world.Step();
    seen.insert(e.ai->speed);
  }
  // Forty seeds must between them give each of the three speeds and never a 6.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
}

TEST_F(EnemyAITest, SearchesEveryOneAndAHalfSecondsUntilThePlayerComes) {
  Arena(0, false);
  EnemyParts e = Spawn(runner, {0.0f, 0.0f});
  world.Step();
  EXPECT_TRUE(e.ai->searachingForPlayer);
  // The first search ran in the first step, so the next is due at about 1.52 s. The fighter
  // arrives at 1.02 s, the check at 1.42 s still finds no target, and the one at 1.62 s does.
  world.StepSeconds(1.0);
  BuildFighter(world.engine(), {4.0f, 0.0f});
  world.StepSeconds(0.4);
  EXPECT_FALSE(e.ai->target) << "the next search is 1.5 s after the first";
  world.StepSeconds(0.2);
  EXPECT_TRUE(e.ai->target == fighter->transform());
  EXPECT_FALSE(e.ai->searachingForPlayer);
}

TEST_F(EnemyAITest, ATargetSetInTheSceneMakesItFaceLeft) {
  Arena(0);
  EnemyParts e = Spawn(runner, {8.0f, 0.0f});
  // Set before the enemy's first step, so it has no need to search.
  e.ai->target = fighter->transform();
  world.Step();
  EXPECT_TRUE(e.ai->facingLeft);
  // The facing flag is set without mirroring the figure, and as the fighter at 5 is to the left of
  // 8, no turn follows.
  EXPECT_FLOAT_EQ(e.root->transform()->localScale().x, 1.0f) << "taken as already facing left";
  EXPECT_FALSE(e.ai->searachingForPlayer);
}

// A suite of its own for the weapons; it needs nothing beyond the arena.
class EnemyEquipTest : public arena::ArenaTest {};

TEST_F(EnemyEquipTest, EachKindHoldsItsWeaponAndDaggersGoInBothHands) {
  struct Case {
    TypeOfEnemy kind;
    int rightHand;
    int leftHand;
  };
  const Case cases[] = {{TypeOfEnemy::lightSwordsman, 1, 0}, {TypeOfEnemy::heavySwordsman, 1, 0},
                        {TypeOfEnemy::daggersEnemy, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    engine::GameObject* fighterTemplate = nullptr;
    BuildArena([&](engine::Engine& e) {
      fighterTemplate = EnemyTemplate(e, "Armed");
      // Set on the template, because the weapon is chosen while the copy is being made.
      fighterTemplate->GetComponent<Enemy>()->typeOfEnemy = c.kind;
      engine::GameObject* hand = e.CreateObject("r_palm", fighterTemplate->transform());
      engine::GameObject* left = e.CreateObject("l_palm", fighterTemplate->transform());
      left->transform()->localPosition({-0.3f, 0.2f, 0.0f});
      auto* equip = hand->AddComponent<EnemyEquip>();
      // These references point into the template; in a spawned copy they must lead to the copy's
      // own enemy and left hand.
      equip->enemy = fighterTemplate->GetComponent<Enemy>();
      equip->leftHand = left;
      // Gives each of the three slots a weapon with its own name, so the name in the hand tells
      // which slot was used.
      for (auto [name, slot] : {std::pair{"LightSword", &equip->lightSword}, std::pair{"HeavySword", &equip->heavySword},
                                std::pair{"Dagger", &equip->daggers}}) {
        engine::GameObject* weapon = e.CreateTemplate(name);
        auto* properties = weapon->AddComponent<EnemyWeaponProperties>();
        properties->equipPosition = {0.1f, 0.2f, 0.0f};
        properties->equipRotation = {0.0f, 0.0f, 30.0f};
        weapon->AddComponent<engine::SpriteRenderer>()->sortingOrder(5);
        *slot = weapon;
      }
    });
    EnemyParts e = Spawn(fighterTemplate, {0.0f, 0.0f});
    engine::Transform* hand = e.root->transform()->Find("r_palm");
    engine::Transform* left = e.root->transform()->Find("l_palm");
    // Asserted before the children are fetched by index.
    ASSERT_EQ(hand->childCount(), c.rightHand);
    ASSERT_EQ(left->childCount(), c.leftHand);
    engine::Transform* held = hand->GetChild(0);
    EXPECT_EQ(held->gameObject()->name(), c.kind == TypeOfEnemy::lightSwordsman   ? "LightSword"
                                          : c.kind == TypeOfEnemy::heavySwordsman ? "HeavySword"
                                                                                  : "Dagger");
    // Position and rotation come from the weapon's own properties, as local values below the hand.
    EXPECT_NEAR(held->localPosition().y, 0.2f, 1e-5f);
    EXPECT_NEAR(held->localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_EQ(held->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 5);
    if (c.leftHand) {
      engine::GameObject* second = left->GetChild(0)->gameObject();
      // The weapon in the right hand keeps the 5 from its template, while the one in the left hand
      // is given 47.
      EXPECT_EQ(second->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 47);
      EXPECT_NEAR(second->transform()->localPosition().x, 0.1f, 1e-5f);
      // With daggers, instance ends up referring to the weapon in the left hand, not the right.
      EXPECT_TRUE(hand->root()->GetComponentInChildren<EnemyEquip>()->instance == second);
    }
  }
}

}  // namespace
