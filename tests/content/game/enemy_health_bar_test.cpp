// The thin bar over a struck enemy: hidden until its first blow, then shown for the rest of its
// life, its fill following the health left while a pale trail drains after it; with reduced
// motion the bar shows at once and never moves on its own.

#include <gtest/gtest.h>

#include <cmath>

#include "content/templates/enemy_health_bar.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "game_test_world.h"
#include "match/game_master.h"

using gametest::GameTestWorld;

namespace {

// Returns null both for a null enemy and for one without the component, so each test asserts the
// result before reading through it.
EnemyHealthBar* BarOf(Enemy* enemy) { return enemy ? enemy->GetComponent<EnemyHealthBar>() : nullptr; }

// The bool parameter is the reduce-motion setting. Each test body here runs once with false and
// once with true, so an expectation either holds in both modes or sits behind a reducedMotion()
// branch.
class EnemyHealthBarTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.content);
    // The setting is saved before the arena opens, and the waves are held back, so the only
    // enemies are those a test places itself.
    w.OpenWithMotion(ArenaKind::Forest, reducedMotion());
  }
  bool reducedMotion() const { return GetParam(); }
  GameTestWorld w;
};

TEST_P(EnemyHealthBarTest, ShowsFromTheFirstBlowEvenOfNoDamageAndStaysShown) {
  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::lightSwordsman, 3.0f);
  w.world.Step(5);
  EnemyHealthBar* bar = BarOf(enemy);
  ASSERT_TRUE(bar && bar->bar);
  EXPECT_FALSE(bar->bar->activeSelf()) << "an enemy nobody has struck shows no bar";

  // A blow of zero leaves the health full, so the bar has to show because of the blow itself and
  // not because health went missing; the fill stays at exactly 1.
  enemy->DamageEnemy(0);
  w.world.Step(1);
  EXPECT_TRUE(bar->bar->activeSelf());
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);

  // Two seconds outlast the stun, which the isHurting check confirms, so a bar tied to the stun
  // would be hidden by now. They also outlast the fade-in, which is why opacity 1 holds in both
  // modes.
  w.world.StepSeconds(2.0f);
  EXPECT_FALSE(enemy->isHurting) << "the stun is long over";
  EXPECT_TRUE(bar->bar->activeSelf()) << "once shown the bar stays";
  EXPECT_FLOAT_EQ(bar->opacity(), 1.0f);
}

TEST_P(EnemyHealthBarTest, TheFillFollowsTheHealthAndTheTrailCatchesUpUnlessMotionIsReduced) {
  struct Case {
    TypeOfEnemy kind;
    int damage;
  };
  // The three kinds share one world and take different damage, so the fill is measured against
  // each kind's own maximum health.
  for (const Case& c : {Case{TypeOfEnemy::lightSwordsman, 30}, Case{TypeOfEnemy::heavySwordsman, 50},
                        Case{TypeOfEnemy::daggersEnemy, 7}}) {
    SCOPED_TRACE(int(c.kind));
    Enemy* enemy = w.PlaceEnemy(c.kind, 3.0f);
    w.world.Step(1);
    EnemyHealthBar* bar = BarOf(enemy);
    ASSERT_TRUE(bar && bar->fill && bar->trail);
    // The share of health left after one blow: a maximum of 100 and a damage of 30 would give 70 /
    // 100 = 0.7.
    const float left = float(enemy->stats.maxHealth - c.damage) / float(enemy->stats.maxHealth);

    enemy->DamageEnemy(c.damage);
    w.world.Step(1);
    // The share is checked twice, as the reported amount and as the x scale of the piece that is
    // drawn, so the two cannot drift apart.
    EXPECT_NEAR(bar->fillAmount(), left, 1e-5f);
    EXPECT_NEAR(bar->fill->localScale().x, left, 1e-5f);
    if (reducedMotion()) {
      EXPECT_NEAR(bar->trailAmount(), left, 1e-5f) << "nothing drains";
      EXPECT_FLOAT_EQ(bar->opacity(), 1.0f) << "no fade";
    } else {
      // One frame after the blow the trail must not have begun to shrink, while the fill has
      // already jumped to its new length.
      EXPECT_FLOAT_EQ(bar->trailAmount(), 1.0f) << "the trail still shows what the blow took";
      EXPECT_LT(bar->opacity(), 1.0f) << "the bar fades in";
    }

    // A second blow while the first is still draining.
    w.world.StepSeconds(0.1f);
    // The blows add up: a maximum of 100 and a damage of 30 would leave 40 / 100 = 0.4. The enemy
    // has to survive both, so a damage in the table must stay below half of its kind's maximum
    // health.
    enemy->DamageEnemy(c.damage);
    const float after = float(enemy->stats.maxHealth - 2 * c.damage) / float(enemy->stats.maxHealth);
    w.world.StepSeconds(1.5f);
    EXPECT_NEAR(bar->fillAmount(), after, 1e-5f);
    EXPECT_NEAR(bar->trailAmount(), after, 1e-5f) << "the trail has caught up";
    EXPECT_NEAR(bar->trail->localScale().x, after, 1e-5f);
    // The enemy is killed and a frame run so that the next kind is placed without this one beside
    // it.
    GameMaster::KillEnemy(enemy);
    w.world.Step(1);
  }
}

TEST_P(EnemyHealthBarTest, ReadsLeftToRightWhicheverWayTheEnemyFaces) {
  // Placed to the right and then to the left of the fighter, the enemy is tried on both sides. The
  // world scale checked below includes the parents' scales, so a mirrored parent that flipped the
  // fill would show as a negative x.
  for (float dx : {3.0f, -3.0f}) {
    SCOPED_TRACE(dx);
    Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::lightSwordsman, dx);
    enemy->DamageEnemy(40);
    w.world.Step(3);
    EnemyHealthBar* bar = BarOf(enemy);
    ASSERT_TRUE(bar && bar->fill);
    EXPECT_GT(bar->fill->lossyScale().x, 0.0f);
    // The fill grows from the bar's left end.
    const float middle = bar->bar->transform()->position().x;
    EXPECT_LT(bar->fill->position().x, middle);
    GameMaster::KillEnemy(enemy);
    w.world.Step(1);
  }
}

// Only with reduced motion: the animated bar is checked above.
class ReducedMotionBarTest : public EnemyHealthBarTest {};

TEST_P(ReducedMotionBarTest, TheBarNeverChangesBetweenBlows) {
  ASSERT_TRUE(reducedMotion());
  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::heavySwordsman, 6.0f);
  w.world.Step(1);
  EnemyHealthBar* bar = BarOf(enemy);
  ASSERT_TRUE(bar && bar->fill && bar->trail);
  enemy->DamageEnemy(60);
  w.world.Step(1);
  // The enemy may walk during the frames below, so the bar's place is measured relative to it; a
  // world position would change with each step it takes.
  const glm::vec3 offset = bar->bar->transform()->position() - enemy->transform()->position();
  const glm::vec3 fill = bar->fill->localScale();
  const glm::vec3 trail = bar->trail->localScale();
  // The baselines were taken one frame after the blow, so the bar must already be in its final
  // state by then. Scales are compared exactly, while the offset gets a small tolerance because
  // subtracting two moving positions rounds. ASSERT stops at the first bad frame instead of
  // reporting up to sixty.
  for (int frame = 0; frame < 60; ++frame) {
    w.world.Step(1);
    const glm::vec3 now = bar->bar->transform()->position() - enemy->transform()->position();
    ASSERT_LT(glm::length(now - offset), 1e-4f) << "frame " << frame;
    ASSERT_EQ(bar->fill->localScale(), fill) << "frame " << frame;
    ASSERT_EQ(bar->trail->localScale(), trail) << "frame " << frame;
    ASSERT_FLOAT_EQ(bar->opacity(), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Motion, EnemyHealthBarTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });
// The derived fixture has its own instantiation with true alone; with false its opening ASSERT
// would fail.
INSTANTIATE_TEST_SUITE_P(Motion, ReducedMotionBarTest, ::testing::Values(true));

}  // namespace
