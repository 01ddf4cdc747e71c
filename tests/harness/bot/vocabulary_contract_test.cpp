// The content and the game agree on names: every animation event of every clip of the real
// fighter, enemies and arena screens names an operation that a behaviour on the animated object
// offers, with an argument that operation understands; every parameter and state the game sets or
// reads exists in the controller it talks to; and a bot playing every weapon type never sets a
// parameter, or calls an operation, that nobody has.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "armory/weapon_properties.h"
#include "bot_world.h"
#include "combat/attack_system.h"
#include "content/arenas/arena_scenery.h"
#include "harness/bot/bot_session.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "match/score.h"
#include "vocabulary/animator.h"
#include "vocabulary/kinds.h"

namespace {

namespace events = vocabulary::anim_events;
namespace pa = vocabulary::player_anim;
namespace ea = vocabulary::enemy_anim;
using engine::AnimatorParameterType;
using vocabulary::TypeOfWeapon;

// Gives the prefix for failure messages, as in "object (controller), state name". It dereferences
// the controller, so it must be given an animator that has one.
std::string Where(const engine::Animator& animator, const engine::AnimatorController::State& state) {
  return animator.gameObject()->name() + " (" + animator.controller()->name() + "), state " + state.def.name;
}

// An argument of another type gives false and no exception, because get_if returns null when the
// variant holds something else.
bool OneOf(const engine::OperationArg& argument, const std::set<std::string>& values) {
  const auto* text = std::get_if<std::string>(&argument);
  return text && values.count(*text) != 0;
}

// The counterpart for whole numbers. The type must match as well as the value, so the text "1"
// does not pass for the number 1.
bool IntOneOf(const engine::OperationArg& argument, const std::set<int>& values) {
  const auto* number = std::get_if<int>(&argument);
  return number && values.count(*number) != 0;
}

// The arguments the receiving operations tell apart; anything else would do nothing.
void ExpectKnownArgument(const engine::AnimationEvent& event, const std::string& where) {
  // Stays true for an operation that none of the checks below names, so such an event passes
  // whatever argument it carries. An operation that starts to tell arguments apart needs its own
  // check here.
  bool known = true;
  if (event.operation == events::kPlaySound) known = OneOf(event.argument, {events::kFootstep});
  if (event.operation == events::kSwordSwing)
    known = OneOf(event.argument, {events::kSwordSwingKind, events::kHeavySwordSwingKind});
  // The event carries the push as a plain int, so the enumerators are compared by their numbers.
  if (event.operation == events::kApplyDashForce)
    known = IntOneOf(event.argument, {int(vocabulary::DashPush::Off), int(vocabulary::DashPush::Dash),
                                      int(vocabulary::DashPush::Evasion)});
  if (event.operation == events::kAttackMovement) known = IntOneOf(event.argument, {0, 1});
  EXPECT_TRUE(known) << where << ": an argument its operation does not tell apart";
}

// Every event of every clip reaches at least one behaviour on the animated object.
int ExpectEventsAnswered(engine::Engine& engine, const engine::Animator& animator) {
  // Counts events, not clips or states, and goes back to the caller, which uses the total to show
  // that there was something to check.
  int checked = 0;
  const auto behaviours = animator.gameObject()->GetComponents<engine::Behaviour>();
  for (const engine::AnimatorController::Layer& layer : animator.controller()->layers())
    for (const engine::AnimatorController::State& state : layer.states) {
      // A state may have no clip. It has no events to answer then, and the loop below would
      // dereference null.
      if (!state.def.clip) continue;
      for (const engine::AnimationEvent& event : state.def.clip->events()) {
        const std::string where = Where(animator, state) + ", event " + event.operation;
        bool answered = false;
        // typeid of the dereferenced pointer gives the concrete class of the behaviour, which is
        // the type the operation is looked up under. One behaviour that offers it is enough.
        for (const engine::Behaviour* behaviour : behaviours)
          answered = answered || engine.operations().Find(typeid(*behaviour), event.operation) != nullptr;
        EXPECT_TRUE(answered) << where << ": no behaviour on the animated object offers it";
        ExpectKnownArgument(event, where);
        ++checked;
      }
    }
  return checked;
}

// The type is checked along with the name, so a Bool where the game expects a Trigger fails too.
// ASSERT_GE leaves only this helper, which keeps the negative index out of the lookup below while
// the calling test goes on to its next name.
void ExpectParameter(const engine::AnimatorController& controller, const std::string& name,
                     AnimatorParameterType type) {
  const int index = controller.FindParameter(name);
  ASSERT_GE(index, 0) << controller.name() << " has no parameter " << name;
  EXPECT_EQ(controller.parameters()[std::size_t(index)].type, type) << controller.name() << ": " << name;
}

// Looks at the first layer only, and the controller must have at least one, as front() on an empty
// list is undefined. One state with the tag is enough.
void ExpectStateTagged(const engine::AnimatorController& controller, const std::string& tag) {
  bool found = false;
  for (const engine::AnimatorController::State& state : controller.layers().front().states)
    found = found || state.def.tag == tag;
  EXPECT_TRUE(found) << controller.name() << " has no state tagged " << tag;
}

// Searches layer 0 only, so a state of that name on another layer does not count.
void ExpectState(const engine::AnimatorController& controller, const std::string& name) {
  EXPECT_GE(controller.FindState(0, name), 0) << controller.name() << " has no state " << name;
}

class VocabularyContractTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the content
  // without checking it again.
  void SetUp() override { ASSERT_TRUE(w.content) << w.contentError; }
  // Built anew for each test, since gtest makes a fresh fixture every time. The fixed seed gives
  // each run the same start.
  bot_test::BotWorld w{7};
};

TEST_F(VocabularyContractTest, EveryAnimationEventNamesAnOperationOfTheAnimatedObject) {
  engine::Engine& e = w.engine();
  // Runs on through both passes, the templates and the opened arena.
  int checked = 0;
  // The templates as built, before any scene has changed them.
  for (engine::GameObject* root : {w.content->fighter, w.content->enemies[0], w.content->enemies[1],
                                   w.content->enemies[2]}) {
    ASSERT_TRUE(root);
    const auto animators = root->GetComponentsInChildren<engine::Animator>(true);
    // Not fatal on purpose: with a second animator the count is reported and the loop below still
    // checks the events of both.
    EXPECT_EQ(animators.size(), 1u) << root->name();
    for (const engine::Animator* animator : animators) checked += ExpectEventsAnswered(e, *animator);
  }
  // Every animated object of an arena: the fighter's copy and the screens' animations.
  ASSERT_TRUE(e.OpenScene(ArenaSceneName(ArenaKind::Forest)));
  for (const engine::Animator* animator : e.FindObjectsOfType<engine::Animator>(true))
    checked += ExpectEventsAnswered(e, *animator);
  // Without this floor the test would pass on clips that had lost their events, since the loops
  // above would have nothing to check.
  EXPECT_GT(checked, 200) << "the clips carry their events";
}

TEST_F(VocabularyContractTest, EveryParameterAndStateTheGameUsesIsInItsController) {
  const engine::Animator* fighter = w.content->fighter->GetComponentInChildren<engine::Animator>(true);
  ASSERT_TRUE(fighter);
  const engine::AnimatorController& player = *fighter->controller();
  for (const TypeOfWeapon type : vocabulary::kArmoryTypeOrder)
    ExpectParameter(player, vocabulary::WeaponTypeName(type), AnimatorParameterType::Trigger);
  for (const char* trigger : {pa::kDashing, pa::kEvasion, pa::kParry, pa::kBreakCombo, pa::kBlockStateHurting})
    ExpectParameter(player, trigger, AnimatorParameterType::Trigger);
  for (const char* number : {pa::kRunningState, pa::kBlockState}) ExpectParameter(player, number, AnimatorParameterType::Int);
  ExpectState(player, pa::kDefaultState);
  for (const char* tag : {pa::kIdleTag, pa::kAttackTag}) ExpectStateTagged(player, tag);
  // The attack triggers the weapons' combo tables name.
  int steps = 0;
  for (const engine::Ref<engine::GameObject>& weapon : w.content->weapons.all) {
    ASSERT_TRUE(weapon);
    for (const AttackCharacteristics& step : weapon->GetComponent<AttackSystem>()->allCombos) {
      // A step without a trigger has no name to look up, and it is left out of the total checked
      // below.
      if (step.animTriger.empty()) continue;
      // ExpectParameter reports only the controller and the parameter, so the trace adds which
      // weapon's table named it.
      SCOPED_TRACE(weapon->name());
      ExpectParameter(player, step.animTriger, AnimatorParameterType::Trigger);
      ++steps;
    }
  }
  // Keeps the loop from passing on empty combo tables.
  EXPECT_GT(steps, 100);

  for (engine::GameObject* root : w.content->enemies) {
    const engine::AnimatorController& enemy = *root->GetComponentInChildren<engine::Animator>(true)->controller();
    for (const char* trigger : {ea::kLightSwordsman, ea::kHeavySwordsman, ea::kDaggersEnemy, ea::kIdle, ea::kRunning,
                                ea::kAttack, ea::kHurt})
      ExpectParameter(enemy, trigger, AnimatorParameterType::Trigger);
    for (const char* flag : {ea::kLightSwordAnimations, ea::kHeavySwordAnimations, ea::kDaggersEnemyAnimations})
      ExpectParameter(enemy, flag, AnimatorParameterType::Bool);
    ExpectState(enemy, ea::kDefaultState);
    // These two names serve twice, as triggers above and as state tags here, so changing either
    // constant affects both uses in the controller.
    for (const char* tag : {ea::kIdle, ea::kRunning}) ExpectStateTagged(enemy, tag);
  }

  engine::Engine& e = w.engine();
  ASSERT_TRUE(e.OpenScene(ArenaSceneName(ArenaKind::Forest)));
  const Score* score = e.FindObjectOfType<Score>(true);
  ASSERT_TRUE(score);
  const engine::Animator* label = score->GetComponent<engine::Animator>();
  ASSERT_TRUE(label);
  ExpectParameter(*label->controller(), vocabulary::score_anim::kChangeScore, AnimatorParameterType::Trigger);
}

// What the game's code sets at run time: an unknown parameter or operation leaves a warning.
TEST_F(VocabularyContractTest, ABotPlayingEveryWeaponTypeUsesOnlyNamesTheContentHas) {
  engine::Engine& e = w.engine();
  content::bot::BotSettings settings;
  settings.skill = 0.6f;
  settings.seed = 7;
  // The one bot plays all the rounds below, and its counts are read only after the last, so the
  // minimums are totals and not figures for each weapon type.
  auto* bot = e.AddSystem<content::bot::AutoplayBot>(settings);
  bot->settings().defend = true;
  for (const TypeOfWeapon type : vocabulary::kArmoryTypeOrder) {
    SCOPED_TRACE(vocabulary::WeaponTypeName(type));
    ASSERT_TRUE(content::bot::EquipWeaponForRun(e, vocabulary::WeaponTypeName(type)));
    ASSERT_TRUE(e.OpenScene(ArenaSceneName(ArenaKind::Cave)));
    // Long enough to reach the waves whose enemies come two at a time and strike.
    w.world->StepSeconds(40.0);
  }
  // A bot that hardly struck or defended would set few names and leave a log without warnings that
  // proves little.
  EXPECT_GT(bot->swipes(), 20);
  EXPECT_GT(bot->defences(), 4);
  // The log is read once for all rounds. The weapon type's trace is out of scope by now, so a
  // failure shows the line itself but not the type it came from.
  for (const engine::LogLine& line : w.world->log().Captured()) {
    // These fragments must follow the wording of the warnings. If a warning is reworded, its
    // fragment has to change here too, or the check no longer finds it.
    EXPECT_EQ(line.text.find("Animator on"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("couldn't be called"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("has no operation"), std::string::npos) << line.text;
  }
}

}  // namespace
