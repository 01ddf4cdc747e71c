/*
 * Checks the fighters' controllers in two ways. The attack tables and clips are read as data,
 * without playing them, while the other cases put a controller on a built rig, set its triggers
 * and integers as the game would, step the world and read the state name and tag of layer 0. Where
 * the events matter rather than the state, the rig's journal is cleared once the stance is reached
 * and its lines are compared in order. A world is built anew for each controller played, so no
 * pending trigger or log line carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/fighters/enemy_controller.h"
#include "content/fighters/fighter_moves.h"
#include "content/fighters/player_controller.h"
#include "engine/animation/animation_clip.h"
#include "fighter_test_world.h"

using namespace engine;
using namespace content::fighters;
using fightertest::BuildRiggedFighter;
using fightertest::RiggedFighter;

namespace {

std::string StateOf(const RiggedFighter& f) { return std::string(f.animator->GetCurrentStateInfo(0).name); }
std::string TagOf(const RiggedFighter& f) { return std::string(f.animator->GetCurrentStateInfo(0).tag); }

// Returns a pointer into the controller's own list of states, so the controller must outlive it. A
// name that layer 0 does not have gives null, which callers must check.
const AnimatorController::State* FindState(const AnimatorController& c, const std::string& name) {
  const int i = c.FindState(0, name);
  return i < 0 ? nullptr : &c.layers()[0].states[size_t(i)];
}

// Writes an argument the way EventJournal does, a space and then the value, so clip events and
// journal lines share one format: "AttackMovement" with the int 1 becomes "AttackMovement 1". An
// argument that is neither an int nor a string adds nothing.
std::string ArgText(const OperationArg& arg) {
  if (const int* i = std::get_if<int>(&arg)) return " " + std::to_string(*i);
  if (const std::string* s = std::get_if<std::string>(&arg)) return " " + *s;
  return "";
}

std::vector<std::string> EventLines(const AnimationClip& clip) {
  std::vector<std::string> out;
  for (const AnimationEvent& e : clip.events()) out.push_back(e.operation + ArgText(e.argument));
  return out;
}

// Every controller binds all its clips' paths on a built rig, and builds without a log line.
TEST(FighterControllersTest, EveryClipBindsOnTheRigWithoutALogLine) {
  std::vector<std::string> names = PlayerWeaponTypes();
  // These two names are no weapon types. They pick the other two factories in the conditional
  // below, so a weapon type must not be called either of them.
  names.push_back("all types");
  names.push_back("enemy");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TestWorld world;
    world.engine().AddSystem<RenderSystem>();
    auto controller = name == "enemy"       ? MakeEnemyController()
                      : name == "all types" ? MakePlayerController()
                                            : MakePlayerController(name);
    BuildRiggedFighter(world, PlayerRigStyle(), controller);
    world.Step(3);
    EXPECT_EQ(world.log().Count("names no object"), 0);
    EXPECT_EQ(world.log().Count("skipped"), 0);
    EXPECT_EQ(world.log().Count("left out"), 0);
    EXPECT_EQ(world.log().Count("Animator"), 0);
    for (const auto& state : controller->layers()[0].states) EXPECT_NE(state.def.clip, nullptr) << state.def.name;
  }
}

TEST(PlayerControllerTest, AttackTablesHoldThreeCombosOfTwoToFourStepsPerType) {
  // Filled across all the types, so a trigger used by two types fails as well as one repeated
  // within a type. The all-types controller holds every type's attacks side by side and needs them
  // distinct.
  std::set<std::string> triggers;
  for (const std::string& type : PlayerWeaponTypes()) {
    SCOPED_TRACE(type);
    const auto& steps = PlayerAttackTriggers(type);
    int combos = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      const PlayerAttackStep& s = steps[i];
      EXPECT_TRUE(triggers.insert(s.trigger).second) << s.trigger;
      EXPECT_TRUE(s.swipe == "Up" || s.swipe == "Down" || s.swipe == "LeftOrRight") << s.swipe;
      // A step ends its combo when the table ends or the next row has another comboIndex. With
      // combo indices 0, 0, 0, 1 the third row is last and must be the one marked finalAttack.
      const bool last = i + 1 == steps.size() || steps[i + 1].comboIndex != s.comboIndex;
      EXPECT_EQ(s.finalAttack, last) << s.trigger;
      if (s.attackIndex == 0) {
        // Openers must come in combo order, numbered from 0 without a gap, because the count of
        // combos seen so far is the index expected next.
        EXPECT_EQ(s.comboIndex, combos);
        ++combos;
      } else {
        EXPECT_EQ(steps[i - 1].attackIndex, s.attackIndex - 1);
      }
      if (last) {
        // attackIndex counts from 0, so a last index of 1 to 3 means a combo of two to four steps.
        EXPECT_TRUE(s.attackIndex >= 1 && s.attackIndex <= 3) << s.trigger;
      }
      // The blow lands strictly inside the clip, which leaves time before it for the wind-up and
      // after it for the recovery.
      EXPECT_GT(s.hitTime, 0.0f);
      EXPECT_LT(s.hitTime, s.length);
    }
    EXPECT_GE(combos, 3);
  }
  EXPECT_TRUE(PlayerAttackTriggers("Spear").empty());
}

// Heavier weapons strike later and recover longer; daggers are the quickest.
TEST(PlayerControllerTest, WeaponTypesDifferInTempo) {
  // Compares only the first step of each type's table, which must not be empty, since front() has
  // no fallback.
  auto opener = [](const char* type) { return PlayerAttackTriggers(type).front(); };
  EXPECT_LT(opener("Daggers").hitTime, opener("LightSword").hitTime);
  EXPECT_LT(opener("LightSword").hitTime, opener("Katana").hitTime);
  EXPECT_LT(opener("Katana").hitTime, opener("HeavySword").hitTime);
  EXPECT_LT(opener("Daggers").length, opener("LightSword").length);
  EXPECT_LT(opener("LightSword").length, opener("HeavySword").length);
}

TEST(PlayerControllerTest, AttackClipsCallTheirEventsInOrder) {
  for (const std::string& type : PlayerWeaponTypes()) {
    auto controller = MakePlayerController(type);
    for (const PlayerAttackStep& step : PlayerAttackTriggers(type)) {
      SCOPED_TRACE(step.trigger);
      const AnimatorController::State* state = FindState(*controller, step.trigger);
      ASSERT_NE(state, nullptr);
      EXPECT_EQ(state->def.tag, "Attack");
      const AnimationClip& clip = *state->def.clip;
      EXPECT_NEAR(clip.length(), step.length, 1e-4f);
      // HeavySword has a swing argument of its own; the other types share "Sword".
      const std::string swing = std::string("SwordSwing ") + (type == "HeavySword" ? "HeavySword" : "Sword");
      std::vector<std::string> expected{"AnimIsStarted"};
      if (step.jumping) expected.push_back("ApplyAttackJumpForce");
      expected.insert(expected.end(), {"AttackMovement 1", swing, "ApplyDamage"});
      // The shake belongs to the blow that ends a combo, but for HeavySword to each blow. A
      // LightSword step that neither jumps nor ends its combo therefore expects AnimIsStarted,
      // AttackMovement 1, SwordSwing Sword, ApplyDamage, AttackMovement 0, AnimIsFinished.
      if (step.finalAttack || type == "HeavySword") expected.push_back("CameraShake");
      expected.insert(expected.end(), {"AttackMovement 0", "AnimIsFinished"});
      EXPECT_EQ(EventLines(clip), expected);
      for (const AnimationEvent& e : clip.events()) {
        // The table's hitTime and the clip's damage event must agree, as other tests time their
        // moves by the table alone.
        if (e.operation == "ApplyDamage") {
          EXPECT_NEAR(e.time, step.hitTime, 1e-4f);
        }
      }
    }
  }
}

// One row of a script for Play. The texts are borrowed pointers, so the strings behind them must
// live until Play returns. Only "int" rows use value, and a "wait" row sets nothing and just lets
// time pass.
struct Move {
  const char* what;  // "trigger", "int" or "wait"
  const char* name;
  int value;
  float seconds;        // stepped after the move
  const char* state;    // expected state afterwards
  const char* tag;
};

// Runs the rows in order on one fighter, so each row starts from the state and pending triggers
// the previous ones left. State and tag are checked only at the end of a row's seconds, not in
// between.
void Play(const std::string& type, const std::vector<Move>& moves) {
  TestWorld world;
  RiggedFighter f = BuildRiggedFighter(world, PlayerRigStyle(), MakePlayerController(type));
  world.Step(2);
  for (const Move& m : moves) {
    SCOPED_TRACE(std::string(m.what) + " " + m.name);
    if (std::string(m.what) == "trigger") f.animator->SetTrigger(m.name);
    if (std::string(m.what) == "int") f.animator->SetInteger(m.name, m.value);
    world.StepSeconds(m.seconds);
    EXPECT_EQ(StateOf(f), m.state);
    EXPECT_EQ(TagOf(f), m.tag);
  }
  EXPECT_EQ(world.log().Count("Animator"), 0);
}

TEST(PlayerControllerTest, StanceRunDashAndDefenceAreReachedByTheirParameters) {
  const std::vector<Move> common{
      {"wait", "", 0, 0.1f, "DefaultState", ""},
      {"trigger", "Dashing", 0, 0.1f, "DefaultState", ""},
      {"trigger", "Dashing", 0, 0.0f, "DefaultState", ""},
  };
  // The second dash starts from Run, and RunningState drops to 0 while it plays, so the dash must
  // end in Idle and not return to the state it came from.
  const std::vector<Move> stance{
      {"int", "RunningState", 1, 0.1f, "Run", "Run"},
      {"int", "RunningState", 0, 0.1f, "Idle", "Idle"},
      {"trigger", "Dashing", 0, 0.05f, "Dash", "Dash"},
      {"wait", "", 0, 0.5f, "Idle", "Idle"},
      {"int", "RunningState", 1, 0.1f, "Run", "Run"},
      {"trigger", "Dashing", 0, 0.05f, "Dash", "Dash"},
      {"int", "RunningState", 0, 0.5f, "Idle", "Idle"},
  };
  // A second hurt during the first keeps the hurting state, which then falls back to the block
  // because BlockState is still 1. The last row shows that a hurt without a block leaves Idle
  // alone.
  const std::vector<Move> block{
      {"int", "BlockState", 1, 0.1f, "Player_block", "Block"},
      {"trigger", "BlockStateHurting", 0, 0.05f, "Player_block_hurting", "Block"},
      {"trigger", "BlockStateHurting", 0, 0.05f, "Player_block_hurting", "Block"},
      {"wait", "", 0, 0.5f, "Player_block", "Block"},
      {"int", "BlockState", 0, 0.2f, "Idle", "Idle"},
      {"trigger", "BlockStateHurting", 0, 0.05f, "Idle", "Idle"},
  };
  const std::vector<Move> parry{{"trigger", "Parry", 0, 0.1f, "Parry", "Parry"}, {"wait", "", 0, 0.6f, "Idle", "Idle"}};
  const std::vector<Move> evasion{{"trigger", "Evasion", 0, 0.1f, "Evasion", "Evasion"},
                                  {"wait", "", 0, 0.6f, "Idle", "Idle"}};
  for (const std::string& type : PlayerWeaponTypes()) {
    SCOPED_TRACE(type);
    std::vector<Move> moves = common;
    // The other types' triggers leave the entry state alone; the type's own leads to its stance.
    for (const std::string& other : PlayerWeaponTypes())
      if (other != type) moves.push_back({"trigger", other.c_str(), 0, 0.05f, "DefaultState", ""});
    // A dash asked for in the entry state stays set and is taken as soon as the stance is reached.
    moves.push_back({"trigger", type.c_str(), 0, 0.2f, "Dash", "Dash"});
    // Both earlier "Dashing" triggers together give a single dash: once it has played out the
    // fighter rests in Idle instead of dashing again.
    moves.push_back({"wait", "", 0, 0.6f, "Idle", "Idle"});
    moves.insert(moves.end(), stance.begin(), stance.end());
    // Each type is played with only its own defence: Katana parries, Daggers evade and the two
    // swords block.
    const auto& defence = type == "Katana" ? parry : type == "Daggers" ? evasion : block;
    moves.insert(moves.end(), defence.begin(), defence.end());
    Play(type, moves);
  }
}

TEST(PlayerControllerTest, EveryAttackStepIsReachedAndCombosChainAndBreak) {
  for (const std::string& type : PlayerWeaponTypes()) {
    SCOPED_TRACE(type);
    const auto& steps = PlayerAttackTriggers(type);
    std::vector<Move> moves{{"trigger", type.c_str(), 0, 0.1f, "Idle", "Idle"}};
    for (size_t i = 0; i < steps.size(); ++i) {
      const PlayerAttackStep& s = steps[i];
      // Chained steps are triggered once the previous blow has landed; openers from the stance.
      const float hold = s.finalAttack ? s.length + 0.05f : s.hitTime + 0.02f;
      // With a hitTime of 0.3 and a length of 0.6, a chained step is held for 0.32 seconds and a
      // final one for 0.65, so the next trigger comes after the blow but before the clip ends.
      moves.push_back({"trigger", s.trigger.c_str(), 0, hold, s.trigger.c_str(), "Attack"});
      if (s.finalAttack) {
        moves.push_back({"wait", "", 0, 0.3f, s.trigger.c_str(), "Attack"});  // holds until the combo breaks
        moves.push_back({"trigger", "BreakCombo", 0, 0.2f, "Idle", "Idle"});
      }
    }
    // Breaking a combo waits for the end of the blow.
    const PlayerAttackStep& heavy = steps.front();
    // One frame is enough to enter the attack, so BreakCombo is set right at its start. For a
    // length of 0.6 the attack must still play 0.3 seconds later, and a further 0.45 seconds must
    // bring Idle.
    moves.push_back({"trigger", heavy.trigger.c_str(), 0, 1.0f / 60.0f, heavy.trigger.c_str(), "Attack"});
    moves.push_back({"trigger", "BreakCombo", 0, heavy.length * 0.5f, heavy.trigger.c_str(), "Attack"});
    moves.push_back({"wait", "", 0, heavy.length * 0.5f + 0.15f, "Idle", "Idle"});
    Play(type, moves);
  }
}

TEST(PlayerControllerTest, DashAndEvasionDriveTheirPushesLive) {
  struct Case {
    const char* type;
    const char* trigger;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"LightSword", "Dashing", {"AnimIsStarted", "ApplyDashForce 1", "ApplyDashForce 0", "MoveAfterDash", "AnimIsFinished"}},
      {"Daggers", "Evasion", {"AnimIsStarted", "ApplyDashForce 2", "ApplyDashForce 0", "MoveAfterDash", "AnimIsFinished"}},
      {"Katana", "Parry", {"AnimIsStarted", "CameraShake", "SwordSwing Sword", "AnimIsFinished"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    TestWorld world;
    RiggedFighter f = BuildRiggedFighter(world, PlayerRigStyle(), MakePlayerController(c.type));
    f.animator->SetTrigger(c.type);
    world.StepSeconds(0.3);
    // Drops whatever was noted on the way to the stance, as the whole journal is compared and one
    // extra line would fail the case.
    f.journal->entries.clear();
    f.animator->SetTrigger(c.trigger);
    world.StepSeconds(0.8);
    EXPECT_EQ(f.journal->Lines(), c.lines);
  }
}

TEST(PlayerControllerTest, RunningStepsSoundTwicePerStride) {
  TestWorld world;
  RiggedFighter f = BuildRiggedFighter(world, PlayerRigStyle(), MakePlayerController("HeavySword"));
  f.animator->SetTrigger("HeavySword");
  world.StepSeconds(0.2);
  f.animator->SetInteger("RunningState", 1);
  world.Step(1);
  f.journal->entries.clear();
  // The window is a millisecond short of two run cycles, so four footsteps mean two in each.
  world.StepSeconds(kRunCycle * 2 - 0.001);
  EXPECT_EQ(f.journal->Lines(), std::vector<std::string>(4, "PlaySound Footstep"));
}

TEST(PlayerControllerTest, TheAllTypesControllerFollowsTheWeaponTypeTrigger) {
  for (const std::string& type : PlayerWeaponTypes()) {
    SCOPED_TRACE(type);
    TestWorld world;
    RiggedFighter f = BuildRiggedFighter(world, PlayerRigStyle(), MakePlayerController());
    world.Step(2);
    EXPECT_EQ(StateOf(f), "DefaultState");
    f.animator->SetTrigger(type);
    world.Step(2);
    // In this controller each type has its own stance, told apart by a prefix such as
    // "Katana.Idle", while the tag stays plain "Idle".
    EXPECT_EQ(StateOf(f), type + ".Idle");
    EXPECT_EQ(TagOf(f), "Idle");
    // Another type's attack does not play from this type's stance.
    const std::string other = type == "Katana" ? "LS_Up1" : "KT_Up1";
    f.animator->SetTrigger(other);
    world.Step(2);
    EXPECT_EQ(TagOf(f), "Idle");
    // A trigger that no transition took stays set, so it is cleared before the type's own attack
    // is tried.
    f.animator->ResetTrigger(other);
    const std::string own = PlayerAttackTriggers(type).front().trigger;
    f.animator->SetTrigger(own);
    world.Step(2);
    EXPECT_EQ(StateOf(f), own);
    EXPECT_EQ(TagOf(f), "Attack");
    EXPECT_EQ(world.log().Count("Animator"), 0);
  }
}

// The tutorial and the damage intake look for the block states by name, whichever sword is held.
TEST(PlayerControllerTest, TheAllTypesControllerSharesTheSwordsBlockUnderItsNames) {
  for (const std::string type : {"LightSword", "HeavySword"}) {
    SCOPED_TRACE(type);
    TestWorld world;
    RiggedFighter f = BuildRiggedFighter(world, PlayerRigStyle(), MakePlayerController());
    f.animator->SetTrigger(type);
    world.StepSeconds(0.2);
    f.animator->SetInteger("BlockState", 1);
    world.StepSeconds(0.1);
    EXPECT_EQ(StateOf(f), "Player_block");
    EXPECT_EQ(TagOf(f), "Block");
    f.animator->SetTrigger("BlockStateHurting");
    world.Step(2);
    EXPECT_EQ(StateOf(f), "Player_block_hurting");
    world.StepSeconds(0.5);
    EXPECT_EQ(StateOf(f), "Player_block");
    f.animator->SetInteger("BlockState", 0);
    world.Step(2);
    // The block is shared by both swords, so leaving it cannot lead to one sword's stance. It ends
    // in the entry state, and the weapon type trigger must be set again to get back.
    EXPECT_EQ(StateOf(f), "DefaultState");
    // What the held weapon does while its holder stands in "DefaultState".
    for (int i = 0; i < 3; ++i) {
      // The trigger is set only while the entry state lasts, so none is left pending once the
      // stance is reached.
      if (StateOf(f) == "DefaultState") f.animator->SetTrigger(type);
      world.Step(1);
    }
    EXPECT_EQ(StateOf(f), type + ".Idle");
  }
}

TEST(PlayerControllerTest, AnUnknownWeaponTypeLogsAndFallsBackToTheLightSword) {
  // The world must exist before the controller is made, because its log is where the warning is
  // counted.
  TestWorld world;
  auto controller = MakePlayerController("Spear");
  EXPECT_EQ(world.log().Count("Spear"), 1);
  EXPECT_NE(controller->FindParameter("LS_Up1"), -1);
}

}  // namespace
