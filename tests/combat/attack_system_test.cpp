#include "fighter_fixture.h"

namespace fightertest {
namespace {

using S = AttackCharacteristics::AttackSwipe;

class AttackSystemTest : public FighterFixture {
 protected:
  // Opens the arena with a light sword carrying `table`, and lets the fighter reach "Idle".
  void Arena(std::vector<AttackCharacteristics> table, const std::vector<std::string>& attacks) {
    BuildArena(MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword, std::move(table)), attacks);
    world.Step();
    ASSERT_EQ(State(), "Idle");
  }
  // Queues a swipe and runs its three frames: the step it starts has started by then.
  void Swipe(glm::vec2 direction) {
    QueueSwipe(direction);
    world.Step(3);
  }
  void Up() { Swipe({0.0f, 1.0f}); }
  void Down() { Swipe({0.0f, -1.0f}); }
};

// Up, Up, Down (final): a combo with a 0.5 s window and a 0.1 s lockout per step.
std::vector<AttackCharacteristics> ThreeHitCombo() {
  return {Step(S::Up, "Slash1", 0, 0, false), Step(S::Up, "Slash2", 0, 1, false), Step(S::Down, "Slash3", 0, 2, true)};
}

TEST_F(AttackSystemTest, ChainsWithinTheWindowAndLosesSwipesDuringTheLockout) {
  Arena(ThreeHitCombo(), {"Slash1", "Slash2", "Slash3"});
  Up();
  EXPECT_EQ(State(), "Slash1");
  EXPECT_EQ(attack->currentAttackCounter, 1);
  EXPECT_FALSE(attack->canAttack);

  // 0.06 s into a 0.1 s lockout: the swipe is not kept for later.
  Up();
  EXPECT_EQ(State(), "Slash1");
  EXPECT_EQ(attack->currentAttackCounter, 1);
  EXPECT_EQ(attack->comboIndexIdentifier, "");
  world.Step(3);
  EXPECT_EQ(State(), "Slash1");

  ASSERT_TRUE(attack->canAttack);
  Up();
  EXPECT_EQ(State(), "Slash2");
  EXPECT_EQ(attack->currentAttackCounter, 2);
  world.Step(5);
  Down();
  EXPECT_EQ(State(), "Slash3");
  EXPECT_EQ(attack->currentAttackCounter, 3);
  EXPECT_TRUE(attack->comboIsFinished);

  // After the final step the window still runs; when it closes the combo ends without a break.
  ASSERT_TRUE(world.StepUntil([&] { return attack->currentAttackCounter == 0; }, 40));
  EXPECT_FALSE(attack->comboIsInterrupted);
  EXPECT_EQ(attack->currentCombo.animTriger, "Slash1");
}

TEST_F(AttackSystemTest, AWindowThatClosesBreaksTheComboAndTheNextSwipeStartsAfresh) {
  Arena(ThreeHitCombo(), {"Slash1", "Slash2", "Slash3"});
  Up();
  ASSERT_TRUE(world.StepUntil([&] { return attack->currentAttackCounter == 0; }, 40));
  EXPECT_TRUE(attack->comboIsInterrupted);
  EXPECT_EQ(attack->timer, 0.0f);
  world.StepSeconds(0.5);
  EXPECT_EQ(State(), "Idle");

  // The same swipe that would have chained opens the combo again.
  Up();
  EXPECT_EQ(State(), "Slash1");
  EXPECT_EQ(attack->currentAttackCounter, 1);
}

TEST_F(AttackSystemTest, ASwipeThatMatchesNoStepWaitsUnderItsName) {
  Arena(ThreeHitCombo(), {"Slash1", "Slash2", "Slash3"});
  Down();  // no combo opens with a swipe down
  EXPECT_TRUE(attack->curCombo.empty());
  EXPECT_EQ(attack->comboIndexIdentifier, "Down");
  EXPECT_EQ(attack->currentAttackCounter, 0);
  EXPECT_EQ(State(), "Idle");

  Up();
  EXPECT_EQ(State(), "Slash1");
  ASSERT_TRUE(world.StepUntil([&] { return attack->canAttack; }, 20));
  SwipeRight();  // toward the facing side, but no step 1 is a side swipe
  world.Step(3);
  EXPECT_EQ(attack->comboIndexIdentifier, "LeftOrRight");
  EXPECT_EQ(attack->currentAttackCounter, 1);
  SwipeLeft();  // away from the facing side: nothing
  world.Step(3);
  EXPECT_EQ(attack->comboIndexIdentifier, "LeftOrRight");
}

TEST_F(AttackSystemTest, ReplayingAStepOpensNeitherWindow) {
  // Up then Down; a second Up finds no next step and replays the opening.
  Arena({Step(S::Up, "Slash1", 0, 0, false, 0.3f, 0.1f), Step(S::Down, "Slash2", 0, 1, true, 0.3f, 0.1f)},
        {"Slash1", "Slash2"});
  Up();
  const double started = world.time().time();
  ASSERT_TRUE(world.StepUntil([&] { return attack->canAttack; }, 20));
  world.Step();
  const float windowLeft = attack->timer;
  Up();
  EXPECT_EQ(attack->currentAttackCounter, 2);
  EXPECT_EQ(State(), "Slash1");
  EXPECT_LT(attack->timer, windowLeft);  // not reopened
  EXPECT_TRUE(attack->canAttack);        // no lockout either
  ASSERT_TRUE(world.StepUntil([&] { return attack->currentAttackCounter == 0; }, 40));
  EXPECT_NEAR(world.time().time() - started, 0.3, 0.03);
}

TEST_F(AttackSystemTest, TwoCombosOpeningWithOneSwipeAreGathered) {
  Arena({Step(S::Up, "A0", 0, 0, false), Step(S::Down, "A1", 0, 1, true), Step(S::Up, "B0", 1, 0, false),
         Step(S::Down, "B1", 1, 1, true)},
        {"A0", "A1", "B0", "B1"});
  Up();
  ASSERT_EQ(attack->curCombo.size(), 4u);
  EXPECT_EQ(State(), "A0");
  ASSERT_TRUE(world.StepUntil([&] { return attack->canAttack; }, 20));
  Down();
  EXPECT_EQ(State(), "B1");  // the later-listed match wins
  EXPECT_EQ(attack->currentCombo.comboIndex, 1);
}

TEST_F(AttackSystemTest, StylePenaltyOfABrokenComboIsPaidAtTheNextStep) {
  Arena(ThreeHitCombo(), {"Slash1", "Slash2", "Slash3"});
  // The match starts without a finished combo: the first step pays too.
  styleScore->currentScore = 300;
  styleScore->currentDivider = 1;
  Up();
  EXPECT_EQ(styleScore->currentScore, 0);
  EXPECT_EQ(styleScore->currentDivider, 2);

  styleScore->currentScore = 200;
  ASSERT_TRUE(world.StepUntil([&] { return attack->canAttack; }, 20));
  Up();  // chained: no penalty
  EXPECT_EQ(styleScore->currentScore, 200);
  ASSERT_TRUE(world.StepUntil([&] { return attack->currentAttackCounter == 0; }, 40));
  EXPECT_EQ(styleScore->currentScore, 200);  // the break itself costs nothing yet
  EXPECT_EQ(styleScore->currentDivider, 2);
  Up();
  EXPECT_EQ(styleScore->currentScore, 0);
  EXPECT_EQ(styleScore->currentDivider, 3);

  // A combo that ended on its final step costs nothing at the next opening.
  ASSERT_TRUE(world.StepUntil([&] { return attack->canAttack; }, 20));
  Up();
  ASSERT_TRUE(world.StepUntil([&] { return attack->canAttack; }, 20));
  Down();
  ASSERT_TRUE(attack->comboIsFinished);
  ASSERT_TRUE(world.StepUntil([&] { return attack->currentAttackCounter == 0; }, 40));
  styleScore->currentScore = 500;
  Up();
  EXPECT_EQ(styleScore->currentScore, 500);
  EXPECT_EQ(styleScore->currentDivider, 3);
}

TEST_F(AttackSystemTest, ApplyDamageHitsAndPushesEveryEnemyInTheBox) {
  Arena(ThreeHitCombo(), {"Slash1", "Slash2", "Slash3"});
  attack->attackRangeX = 6.0f;  // x from -2 to 4 around AttackPos at x 1
  attack->currentCombo = Step(S::Up, "Slash1", 0, 0, false);
  attack->ApplyDamage();  // nobody there
  EXPECT_EQ(styleScore->currentScore, 0);

  Enemy* facingLeft = AddEnemy(1.2f, true);
  Enemy* facingRight = AddEnemy(2.4f, false);
  Enemy* third = AddEnemy(3.6f, true);
  Enemy* outside = AddEnemy(6.0f, true);
  AddStrayCollider(-1.5f);  // on the enemies' layer, but no enemy: passed over
  attack->ApplyDamage();
  world.Step();
  for (Enemy* hit : {facingLeft, facingRight, third}) EXPECT_EQ(hit->stats.curHealth(), 990);
  EXPECT_EQ(outside->stats.curHealth(), 1000);
  EXPECT_EQ(styleScore->currentScore, 300);
  auto vx = [](Enemy* e) { return e->GetComponent<engine::Rigidbody2D>()->velocity().x; };
  EXPECT_NEAR(vx(facingLeft), 100.0f * kFrame, 1e-3);  // pushed back from its own facing
  EXPECT_NEAR(vx(facingRight), -100.0f * kFrame, 1e-3);
  EXPECT_FALSE(world.log().HasErrors());
}

TEST_F(AttackSystemTest, TheHitFrameOfTheClipLandsTheBlow) {
  Arena(ThreeHitCombo(), {"Slash1", "Slash2", "Slash3"});
  Enemy* enemy = AddEnemy(1.2f);
  Up();
  ASSERT_EQ(State(), "Slash1");
  world.StepSeconds(kHitFrameSeconds + 0.04);
  EXPECT_EQ(enemy->stats.curHealth(), 990);
  EXPECT_EQ(styleScore->currentScore, 100);
  world.StepSeconds(0.5);
  EXPECT_EQ(enemy->stats.curHealth(), 990);
}

}  // namespace
}  // namespace fightertest
