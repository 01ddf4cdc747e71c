/*
 * Drives the enemy animator controller through its triggers and bools on a rigged fighter in a
 * headless world. Tests choose an animation set first, let it settle, then fire actions and step
 * time. Results are read in two ways: from the tag and name of the current state, and from the
 * journal of animation events with their times. Most checks repeat for each enemy animation set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/fighters/enemy_controller.h"
#include "content/fighters/fighter_moves.h"
#include "engine/animation/animation_clip.h"
#include "fighter_test_world.h"

using namespace engine;
using namespace content::fighters;
using fightertest::BuildRiggedFighter;
using fightertest::RiggedFighter;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Any kind other than the two named here gets the light swordsman's style.
RigStyle StyleOf(const std::string& kind) {
  if (kind == enemy_anim::kHeavySwordsman) return HeavySwordsmanRigStyle();
  if (kind == enemy_anim::kDaggersEnemy) return DaggersEnemyRigStyle();
  return LightSwordsmanRigStyle();
}

std::string TagOf(const RiggedFighter& f) { return std::string(f.animator->GetCurrentStateInfo(0).tag); }
std::string StateOf(const RiggedFighter& f) { return std::string(f.animator->GetCurrentStateInfo(0).name); }

// One step of a scripted walk: fire the trigger, let the time pass, then expect the tag. Steps
// build on each other, so a row's outcome depends on the rows before it.
struct Move {
  const char* trigger;  // empty: only wait
  float seconds;
  const char* tag;
};

// The kind's trigger or its animation-set bool picks the set; the contract's triggers then lead
// to the states carrying the contract's tags.
TEST(EnemyControllerTest, EveryKindReachesEveryStateByItsParameters) {
  for (const EnemyAnimationSet& set : EnemyAnimationSets()) {
    for (bool byBool : {false, true}) {
      SCOPED_TRACE(set.trigger + (byBool ? " by bool" : " by trigger"));
      TestWorld world;
      RiggedFighter f = BuildRiggedFighter(world, StyleOf(set.trigger), MakeEnemyController());
      world.Step(2);
      // Before a set is chosen, the controller must rest in its default state.
      EXPECT_EQ(StateOf(f), enemy_anim::kDefaultState);
      if (byBool)
        f.animator->SetBool(set.animationsBool, true);
      else
        f.animator->SetTrigger(set.trigger);
      // The first attack is checked after one frame and again after attackLength less two frames
      // more, which is one frame before its end; 0.1 seconds later it must be idle. In the last
      // rows, 0.1 plus attackLength - 0.2 stops 0.1 seconds before the end, still attacking, and
      // the next 0.2 seconds cross into running.
      const std::vector<Move> moves{
          {"", 0.1f, "Idle"},
          {"Running", 0.1f, "Running"},
          {"Idle", 0.1f, "Idle"},
          {"Attack", kFrame, "Attack"},
          {"", set.attackLength - 2 * kFrame, "Attack"},
          {"", 0.1f, "Idle"},
          {"Hurt", 0.1f, "Hurt"},
          {"", 0.5f, "Idle"},
          {"Running", 0.1f, "Running"},
          {"Hurt", 0.1f, "Hurt"},
          {"Hurt", 0.1f, "Hurt"},
          {"", 0.6f, "Idle"},
          {"Attack", 0.1f, "Attack"},
          {"Hurt", 0.1f, "Hurt"},
          {"", 0.6f, "Idle"},
          // A fighter sent running during its blow plays the blow out, then runs.
          {"Attack", 0.1f, "Attack"},
          {"Running", set.attackLength - 0.2f, "Attack"},
          {"", 0.2f, "Running"},
      };
      for (const Move& m : moves) {
        SCOPED_TRACE(std::string(m.trigger) + " then " + m.tag);
        // An empty trigger string starts with the terminating zero, so such a row only waits.
        if (*m.trigger) f.animator->SetTrigger(m.trigger);
        world.StepSeconds(m.seconds);
        EXPECT_EQ(TagOf(f), m.tag);
        // Searching backwards from position 0 makes this a prefix test. It catches a state that
        // has the right tag but belongs to another kind's set.
        EXPECT_EQ(StateOf(f).rfind(set.trigger + ".", 0), 0u) << StateOf(f);
      }
      EXPECT_EQ(world.log().Count("Animator"), 0);
    }
  }
}

// The attack reads: the parry window opens, a wind-up of 0.4 seconds, then the swing and the blow.
TEST(EnemyControllerTest, AttackOpensTheParryWindowBeforeTheBlow) {
  for (const EnemyAnimationSet& set : EnemyAnimationSets()) {
    SCOPED_TRACE(set.trigger);
    TestWorld world;
    RiggedFighter f = BuildRiggedFighter(world, StyleOf(set.trigger), MakeEnemyController());
    f.animator->SetTrigger(set.trigger);
    world.StepSeconds(0.3);
    // Cleared once the set has settled, so the journal holds only what the attack itself causes.
    f.journal->entries.clear();
    f.animator->SetTrigger("Attack");
    world.StepSeconds(set.attackLength + 0.05);
    const std::string swing = std::string("SwordSwing ") + (set.trigger == enemy_anim::kHeavySwordsman ? "HeavySword" : "Sword");
    EXPECT_EQ(f.journal->Lines(), (std::vector<std::string>{"setParry", swing, "ApplyDamage"}));
    // Events are noted at the engine time of the frame that fires them, so the measured gap can
    // differ from the exact one by up to a frame; the extra hundredth absorbs rounding.
    EXPECT_NEAR(f.journal->TimeOf("ApplyDamage") - f.journal->TimeOf("setParry"), kParryWindow, kFrame * 1.01);
    EXPECT_NEAR(set.hitTime - set.parryTime, kParryWindow, 1e-4f);
    EXPECT_GT(set.attackLength, set.hitTime + 0.2f);  // follow-through and recovery after the blow
  }
}

TEST(EnemyControllerTest, AHitDuringTheWindupCancelsTheBlow) {
  TestWorld world;
  RiggedFighter f = BuildRiggedFighter(world, LightSwordsmanRigStyle(), MakeEnemyController());
  f.animator->SetTrigger(enemy_anim::kLightSwordsman);
  world.StepSeconds(0.3);
  f.journal->entries.clear();
  f.animator->SetTrigger("Attack");
  // At 0.2 seconds the parry window has opened but the blow has not landed. The full second after
  // the hurt leaves ample time for the blow to show up if it were still pending.
  world.StepSeconds(0.2);
  f.animator->SetTrigger("Hurt");
  world.StepSeconds(1.0);
  EXPECT_EQ(f.journal->Lines(), std::vector<std::string>{"setParry"});
}

TEST(EnemyControllerTest, RunningFightersStepWithFootstepSounds) {
  for (const EnemyAnimationSet& set : EnemyAnimationSets()) {
    SCOPED_TRACE(set.trigger);
    TestWorld world;
    RiggedFighter f = BuildRiggedFighter(world, StyleOf(set.trigger), MakeEnemyController());
    f.animator->SetTrigger(set.trigger);
    world.StepSeconds(0.2);
    f.animator->SetTrigger("Running");
    world.Step(1);
    f.journal->entries.clear();
    // Two footfalls per cycle over three cycles make the six lines. Ending a millisecond early
    // keeps the span from reaching into a fourth cycle.
    world.StepSeconds(kRunCycle * 3 - 0.001);
    EXPECT_EQ(f.journal->Lines(), std::vector<std::string>(6, "PlaySound Footstep"));
  }
}

}  // namespace
