/*
 * Plays small hand-built animator controllers in a headless TestWorld and checks which state is
 * current after a known number of frames. Most tests take the controller from Fighter(), the
 * others build a tiny one for the rule they examine. Make() builds a scene around one Animator,
 * the test sets parameters on it, and world.Step() lets the machine act on them. Frame counts are
 * chosen against clip lengths and the limit of one transition per frame, so changing a length or
 * the frame time shifts the expected states.
 */
#include <gtest/gtest.h>

#include <memory>

#include "animation_fixtures.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/backends/headless/test_world.h"

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::AnimatorTransition;
using engine::TestWorld;

namespace {

// The clip holds just a name, a loop flag and a length in seconds. The length turns elapsed time
// into normalizedTime: one 1/60 s frame of a 0.5 s clip adds 1/30.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
  auto clip = std::make_shared<AnimationClip>(name, loop);
  clip->length(length);
  return clip;
}

// A fighter-like controller: Idle and Run loop, Attack plays once and returns to Idle at its end,
// Hurt is reached from any state.
std::shared_ptr<AnimatorController> Fighter(bool hurtRestarts = false) {
  auto c = std::make_shared<AnimatorController>("Fighter");
  c->AddTrigger("Attack");
  c->AddTrigger("Hurt");
  c->AddBool("Running");
  c->AddInt("BlockState");
  c->AddLayer("Base");
  // The braces hold name, tag and clip. The first state added to a layer is the one it starts in,
  // so Idle must stay first.
  c->AddState(0, {"Idle", "Idle", Clip("idle", 1.0f, true)});
  c->AddState(0, {"Run", "Running", Clip("run", 0.5f, true)});
  c->AddState(0, {"Attack", "Attack", Clip("attack", 0.5f, false)});
  c->AddState(0, {"Hurt", "Hurt", Clip("hurt", 0.4f, false)});
  c->AddTransition(0, "Idle", {"Attack", {AnimatorCondition::Trigger("Attack")}});
  c->AddTransition(0, "Idle", {"Run", {AnimatorCondition::IsTrue("Running")}});
  c->AddTransition(0, "Run", {"Idle", {AnimatorCondition::IsFalse("Running")}});
  // The last value is the exit time in clip lengths. With no conditions, 1.0 alone lets Attack
  // leave after 0.5 s and Hurt after 0.4 s.
  c->AddTransition(0, "Attack", {"Idle", {}, 1.0f});
  c->AddTransition(0, "Hurt", {"Idle", {}, 1.0f});
  AnimatorTransition hurt{"Hurt", {AnimatorCondition::Trigger("Hurt")}};
  hurt.canTransitionToSelf = hurtRestarts;
  c->AddAnyStateTransition(0, hurt);
  return c;
}

class StateMachineTest : public ::testing::Test {
 protected:
  // Returns a pointer to a component that the scene owns. A further call builds a new scene, so a
  // pointer from an earlier call must not be used after it. The controller is moved into the
  // component, so the callback can serve for one run only.
  Animator* Make(std::shared_ptr<const AnimatorController> controller) {
    Animator* made = nullptr;
    world.Build([&](engine::Engine& e) { made = e.CreateObject("Figure")->AddComponent<Animator>(std::move(controller)); });
    return made;
  }
  std::string State(Animator* a, int layer = 0) { return std::string(a->GetCurrentStateInfo(layer).name); }
  TestWorld world;  // 1/60 s frames
};

TEST_F(StateMachineTest, TriggerStaysSetUntilATransitionTakesIt) {
  Animator* a = Make(Fighter());
  a->SetBool("Running", true);
  world.Step();
  ASSERT_EQ(State(a), "Run");
  a->SetTrigger("Attack");  // nothing leaves Run on Attack
  world.Step(20);
  EXPECT_EQ(State(a), "Run");
  a->SetBool("Running", false);
  // Leaving Run uses up this frame's transition, so Attack has to wait for the next step.
  world.Step();  // Run -> Idle
  EXPECT_EQ(State(a), "Idle");
  world.Step();  // the trigger set long ago is taken now
  EXPECT_EQ(State(a), "Attack");
  // 0.6 s is 36 frames. The 0.5 s attack is left on the 30th of them, which gives a leftover
  // trigger six more frames to show itself.
  world.StepSeconds(0.6);
  EXPECT_EQ(State(a), "Idle") << "consumed: the attack does not repeat";
  world.Step(10);
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(StateMachineTest, ResetTriggerCancelsIt) {
  Animator* a = Make(Fighter());
  a->SetBool("Running", true);
  world.Step();
  a->SetTrigger("Attack");
  a->ResetTrigger("Attack");
  a->SetBool("Running", false);
  // The first frame goes from Run to Idle. A trigger still set would start Attack in the second,
  // and its 0.5 s clip would still be playing in the fifth.
  world.Step(5);
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(StateMachineTest, ExitTimeTransitionFiresOnceTheClipHasPlayedThrough) {
  Animator* a = Make(Fighter());
  a->SetTrigger("Attack");
  world.Step();
  ASSERT_EQ(State(a), "Attack");
  // Entered in frame 1 and advanced 1/60 s there; 0.5 s is reached after frame 30, so the
  // transition is taken at the start of frame 31.
  world.Step(29);
  EXPECT_EQ(State(a), "Attack");
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, 1.0f, 1e-4f);
  world.Step();
  EXPECT_EQ(State(a), "Idle");
  // Idle starts from zero and is advanced in the frame that enters it, so it already shows one
  // frame of its 1 s clip.
  EXPECT_NEAR(a->GetCurrentStateInfo(0).normalizedTime, (1.0f / 60.0f) / 1.0f, 1e-4f);
}

TEST_F(StateMachineTest, ExitTimeWithConditionWaitsForBoth) {
  auto c = std::make_shared<AnimatorController>("Menu");
  c->AddBool("Open");
  c->AddState(0, {"Closed", "", Clip("closed", 0.2f, false)});
  c->AddState(0, {"Opened", "", Clip("opened", 0.2f, false)});
  // Exit time 0.5 of a 0.2 s clip is 0.1 s, or six frames, so the transition is due in the
  // seventh.
  c->AddTransition(0, "Closed", {"Opened", {AnimatorCondition::IsTrue("Open")}, 0.5f});
  Animator* a = Make(c);
  a->SetBool("Open", true);
  world.Step(5);  // 5/60 s = 0.42 of the clip
  EXPECT_EQ(State(a), "Closed");
  world.Step(2);
  EXPECT_EQ(State(a), "Opened");

  Animator* b = Make(c);
  world.Step(30);  // exit time long passed, condition false
  EXPECT_EQ(State(b), "Closed");
  // Exit time is a lower bound, not a moment that can be missed: after 30 frames, 2.5 clip
  // lengths, setting the condition is enough.
  b->SetBool("Open", true);
  world.Step();
  EXPECT_EQ(State(b), "Opened");
}

TEST_F(StateMachineTest, AnyStateTransitionReachesTheStateFromEverywhere) {
  for (bool restarts : {false, true}) {
    SCOPED_TRACE(restarts ? "can transition to self" : "cannot transition to self");
    Animator* a = Make(Fighter(restarts));
    a->SetBool("Running", true);
    world.Step(3);
    a->SetTrigger("Hurt");
    world.Step();
    ASSERT_EQ(State(a), "Hurt");
    world.Step(10);
    // Hurt has now run 11 frames: 11/60 s of 0.4 s is about 0.46. One more frame gives 0.5 if it
    // plays on, or about 0.04 if it starts over.
    const float before = a->GetCurrentStateInfo(0).normalizedTime;
    a->SetTrigger("Hurt");
    world.Step();
    const float after = a->GetCurrentStateInfo(0).normalizedTime;
    EXPECT_EQ(State(a), "Hurt");
    if (restarts)
      EXPECT_LT(after, before) << "restarted";
    else
      EXPECT_GT(after, before) << "kept playing";
  }
}

TEST_F(StateMachineTest, AnyStateTransitionsComeBeforeTheStatesOwn) {
  Animator* a = Make(Fighter());
  a->SetTrigger("Attack");
  a->SetTrigger("Hurt");
  world.Step();
  EXPECT_EQ(State(a), "Hurt");
  // Hurt lasts 24 frames, so Idle comes well within the limit of 60. Stopping at the first Idle
  // frame matters, because Attack is taken in the very next one.
  ASSERT_TRUE(world.StepUntil([&] { return State(a) == "Idle"; }, 60));
  world.Step();
  EXPECT_EQ(State(a), "Attack") << "the other trigger was left set";
}

TEST_F(StateMachineTest, OneTransitionPerLayerPerFrame) {
  auto c = std::make_shared<AnimatorController>("Chain");
  c->AddState(0, {"A", "", Clip("a", 1.0f, true)});
  c->AddState(0, {"B", "", Clip("b", 1.0f, true)});
  c->AddState(0, {"C", "", Clip("c", 1.0f, true)});
  // No conditions and exit time 0.0 are met at once, so just the limit per frame keeps A from
  // reaching C in the first step.
  c->AddTransition(0, "A", {"B", {}, 0.0f});
  c->AddTransition(0, "B", {"C", {}, 0.0f});
  Animator* a = Make(c);
  world.Step();
  EXPECT_EQ(State(a), "B");
  world.Step();
  EXPECT_EQ(State(a), "C");
}

TEST_F(StateMachineTest, NamesAndTagsOfTheCurrentState) {
  Animator* a = Make(Fighter());
  world.Step();
  auto info = a->GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsTag("Idle"));
  EXPECT_FALSE(info.IsTag("Attack"));
  a->SetTrigger("Attack");
  world.Step();
  info = a->GetCurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("Attack"));
  EXPECT_TRUE(info.IsTag("Attack"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_FALSE(info.IsName(""));

  // A layer that does not exist yields an info that does not match the name, and three queries
  // leave one log line.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(a->GetCurrentStateInfo(4).IsName("Idle"));
  EXPECT_EQ(world.log().Count("no layer 4"), 1);
}

// One row of the condition table: set runs on a fresh Animator before its single frame, and fires
// tells whether that frame must take the transition.
struct ConditionCase {
  const char* name;
  AnimatorCondition condition;
  std::function<void(Animator&)> set;
  bool fires;
};

TEST_F(StateMachineTest, ConditionsOnBoolIntAndFloat) {
  // Rows with an empty setter test the declared defaults, State 1 and Speed 0.25. Less("Speed",
  // 0.5) fires untouched, while Greater("State", 1) does not, since the comparison is strict.
  const ConditionCase cases[] = {
      {"bool true, set", AnimatorCondition::IsTrue("Flag"), [](Animator& a) { a.SetBool("Flag", true); }, true},
      {"bool true, unset", AnimatorCondition::IsTrue("Flag"), [](Animator&) {}, false},
      {"bool false, default", AnimatorCondition::IsFalse("Flag"), [](Animator&) {}, true},
      {"bool false, set", AnimatorCondition::IsFalse("Flag"), [](Animator& a) { a.SetBool("Flag", true); }, false},
      {"int equals", AnimatorCondition::Equals("State", 2), [](Animator& a) { a.SetInteger("State", 2); }, true},
      {"int equals, other", AnimatorCondition::Equals("State", 2), [](Animator& a) { a.SetInteger("State", 3); }, false},
      {"int not equal, default 1", AnimatorCondition::NotEqual("State", 1), [](Animator&) {}, false},
      {"int not equal", AnimatorCondition::NotEqual("State", 1), [](Animator& a) { a.SetInteger("State", -1); }, true},
      {"int greater, equal", AnimatorCondition::Greater("State", 1), [](Animator&) {}, false},
      {"int greater", AnimatorCondition::Greater("State", 1), [](Animator& a) { a.SetInteger("State", 2); }, true},
      {"int less", AnimatorCondition::Less("State", 1), [](Animator& a) { a.SetInteger("State", 0); }, true},
      {"int less, equal", AnimatorCondition::Less("State", 1), [](Animator&) {}, false},
      {"float greater", AnimatorCondition::Greater("Speed", 0.5f), [](Animator& a) { a.SetFloat("Speed", 0.51f); }, true},
      {"float greater, equal", AnimatorCondition::Greater("Speed", 0.5f), [](Animator& a) { a.SetFloat("Speed", 0.5f); }, false},
      {"float less", AnimatorCondition::Less("Speed", 0.5f), [](Animator&) {}, true},
      {"float less, above", AnimatorCondition::Less("Speed", 0.5f), [](Animator& a) { a.SetFloat("Speed", 2.0f); }, false},
  };
  for (const ConditionCase& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = std::make_shared<AnimatorController>("Conditions");
    c->AddBool("Flag");
    c->AddInt("State", 1);
    c->AddFloat("Speed", 0.25f);
    c->AddState(0, {"From"});
    c->AddState(0, {"To"});
    c->AddTransition(0, "From", {"To", {k.condition}});
    Animator* a = Make(c);
    k.set(*a);
    world.Step();
    EXPECT_EQ(State(a), k.fires ? "To" : "From");
  }
}

TEST_F(StateMachineTest, ParameterValuesReadBack) {
  Animator* a = Make(Fighter());
  a->SetBool("Running", true);
  a->SetInteger("BlockState", 1);
  EXPECT_TRUE(a->GetBool("Running"));
  EXPECT_EQ(a->GetInteger("BlockState"), 1);
}

TEST_F(StateMachineTest, UnknownParametersLogOncePerNameAndPlayGoesOn) {
  Animator* a = Make(Fighter());
  for (int i = 0; i < 3; ++i) {
    a->SetTrigger("Katana");
    a->SetInteger("Running", 1);  // a bool, not an int
    EXPECT_EQ(a->GetInteger("Direction"), 0);
    world.Step();
  }
  EXPECT_EQ(world.log().Count("no trigger parameter \"Katana\""), 1);
  EXPECT_EQ(world.log().Count("no int parameter \"Running\""), 1);
  EXPECT_EQ(world.log().Count("no int parameter \"Direction\""), 1);
  // Had the int written to Running reached the bool, Idle would have gone to Run.
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(StateMachineTest, ControllerLeavesOutTransitionsThatNameUnknownThings) {
  auto c = std::make_shared<AnimatorController>("Broken");
  c->AddTrigger("Go");
  c->AddInt("Level");
  c->AddState(0, {"A"});
  c->AddState(0, {"B"});
  // Four refusals for four reasons: unknown target, unknown source, undeclared parameter, and a
  // comparison on a trigger. Together they log four lines.
  EXPECT_FALSE(c->AddTransition(0, "A", {"Nowhere", {}}));
  EXPECT_FALSE(c->AddTransition(0, "Z", {"B", {}}));
  EXPECT_FALSE(c->AddTransition(0, "A", {"B", {AnimatorCondition::Trigger("Undeclared")}}));
  EXPECT_FALSE(c->AddTransition(0, "A", {"B", {AnimatorCondition::Greater("Go", 1)}}));
  EXPECT_TRUE(c->AddTransition(0, "A", {"B", {AnimatorCondition::Trigger("Go")}}));
  Animator* a = Make(c);
  // Go is never set, so the one accepted transition cannot fire either, and leaving A would point
  // to a refused one.
  world.Step(3);
  EXPECT_EQ(State(a), "A") << "no left-out transition fires unconditionally";
  EXPECT_EQ(world.log().Count("left out"), 4);
}

TEST_F(StateMachineTest, TimeScaleZeroFreezesTheMachine) {
  Animator* a = Make(Fighter());
  world.Step(5);
  const float before = a->GetCurrentStateInfo(0).normalizedTime;
  world.time().timeScale(0.0f);
  a->SetTrigger("Attack");
  // With time stopped, neither clip time nor transitions move, but the trigger stays set and is
  // taken in the first frame after the scale returns to 1.
  world.Step(30);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo(0).normalizedTime, before);
  world.time().timeScale(1.0f);
  world.Step();
  EXPECT_EQ(State(a), "Attack");
}

TEST_F(StateMachineTest, SwitchingOffAndOnRestartsInTheDefaultState) {
  Animator* a = Make(Fighter());
  a->SetBool("Running", true);
  world.Step(3);
  ASSERT_EQ(State(a), "Run");
  a->gameObject()->SetActive(false);
  world.Step(3);
  a->gameObject()->SetActive(true);
  // Read without a step in between: the restart is done by the time SetActive returns.
  EXPECT_EQ(State(a), "Idle");
  EXPECT_TRUE(a->GetBool("Running")) << "parameters stay";
  world.Step();
  EXPECT_EQ(State(a), "Run");
}

TEST_F(StateMachineTest, CopiesShareTheControllerButKeepTheirOwnState) {
  auto controller = Fighter();
  world.Build([](engine::Engine&) {});
  engine::GameObject* prefab = world.engine().CreateTemplate("Enemy");
  auto* original = prefab->AddComponent<Animator>(controller);
  original->SetBool("Running", true);  // copies take the template's values as they are then
  engine::GameObject* first = world.engine().Instantiate(prefab);
  engine::GameObject* second = world.engine().Instantiate(prefab);
  Animator* a = first->GetComponent<Animator>();
  Animator* b = second->GetComponent<Animator>();
  ASSERT_NE(a, b);
  EXPECT_EQ(a->controller(), b->controller());
  world.Step();
  EXPECT_EQ(State(a), "Run");
  EXPECT_EQ(State(b), "Run");
  a->SetBool("Running", false);
  a->SetTrigger("Attack");
  // Two frames are needed: Run to Idle, then Idle to Attack.
  world.Step(2);
  EXPECT_EQ(State(a), "Attack");
  EXPECT_EQ(State(b), "Run");
  EXPECT_TRUE(b->GetBool("Running"));
  EXPECT_EQ(State(original), "Idle") << "the template never plays";

  // A copy of a playing object starts from the default state with the values it has then.
  engine::GameObject* third = world.engine().Instantiate(first);
  Animator* c = third->GetComponent<Animator>();
  EXPECT_EQ(State(c), "Idle");
  EXPECT_FALSE(c->GetBool("Running"));
  EXPECT_EQ(engine::AnimationSystem::Of(world.engine()).animatorCount(), 3);
}

TEST_F(StateMachineTest, DebugDumpShowsStatesAndParameters) {
  Animator* a = Make(Fighter());
  a->SetInteger("BlockState", 1);
  a->SetTrigger("Hurt");
  // The step moves the machine to Hurt and uses up the trigger, which is why the dump shows it as
  // clear.
  world.Step();
  const std::string dump = a->DebugDump();
  EXPECT_NE(dump.find("controller \"Fighter\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("layer 0 \"Base\" weight 1: \"Hurt\" [Hurt]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("int \"BlockState\" = 1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("trigger \"Hurt\" = clear"), std::string::npos) << dump;
}

}  // namespace
