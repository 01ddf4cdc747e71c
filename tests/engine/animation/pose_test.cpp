/*
 * Checks the values that the animator writes to objects: first a curve by itself, then whole clips
 * played on a small rig, with fades, layers, visuals and missing targets. BuildRig makes the
 * object tree that clip paths such as "Body/ArmR" refer to, and the tests read the pose back after
 * stepping. Key times and frame lengths are chosen so that samples fall on simple fractions and
 * expected values can be worked out by hand. The pose found when the animator binds is the rest
 * pose, used wherever no clip supplies a value.
 */
#include <gtest/gtest.h>

#include <memory>

#include "animation_fixtures.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/backends/headless/test_world.h"

using animtest::SpriteToken;
using animtest::TestVisual;
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::GameObject;
using engine::KeyInterpolation;
using engine::TestWorld;

namespace {

TEST(AnimationClipTest, CurvesInterpolateAndHoldTheirEnds) {
  AnimationClip clip("arm");
  // Needed before the Frame calls below, which turn frame numbers into seconds: at 30 per second,
  // frame 3 is 0.1 s and frame 9 is 0.3 s.
  clip.frameRate(30.0f);
  // The keys are given out of order on purpose; the curve has to sort them by time.
  clip.Rotation("Body/ArmR", {{clip.Frame(9), -60}, {0.0f, 10}, {clip.Frame(3), -80}});
  clip.Curve("Body", AnimatedProperty::PositionY, {{0.0f, 0.0f}, {0.2f, 1.0f}}, KeyInterpolation::Stepped);
  const engine::AnimationCurve& arm = clip.curves()[0];
  const engine::AnimationCurve& body = clip.curves()[1];
  struct Case {
    float time, arm, body;
  } cases[] = {{-1.0f, 10, 0}, {0.0f, 10, 0}, {0.05f, -35, 0}, {0.1f, -80, 0}, {0.2f, -70, 1}, {0.3f, -60, 1}, {5.0f, -60, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.time);
    EXPECT_NEAR(arm.Evaluate(k.time), k.arm, 1e-3f);
    EXPECT_NEAR(body.Evaluate(k.time), k.body, 1e-6f);
  }
  // The length follows the latest key, 0.3, and an event placed beyond it stretches the clip to
  // 0.5.
  EXPECT_FLOAT_EQ(clip.length(), 0.3f);
  clip.Event(0.5f, "AnimIsFinished");
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
}

// Root "Figure" with Body/ArmR/ForearmR; the root carries the animator.
struct Rig {
  GameObject* root = nullptr;
  GameObject* body = nullptr;
  GameObject* arm = nullptr;
  GameObject* forearm = nullptr;
  Animator* animator = nullptr;
};

Rig BuildRig(TestWorld& world, std::shared_ptr<const AnimatorController> controller) {
  Rig r;
  world.Build([&](engine::Engine& e) {
    r.root = e.CreateObject("Figure");
    r.body = e.CreateObject("Body", r.root->transform());
    r.arm = e.CreateObject("ArmR", r.body->transform());
    r.forearm = e.CreateObject("ForearmR", r.arm->transform());
    // A rest angle other than 0 lets the tests tell a return to rest from a plain reset.
    r.arm->transform()->localEulerAngles({0, 0, 5});
    r.animator = r.root->AddComponent<Animator>(std::move(controller));
  });
  return r;
}

// The local angle, so turning Body does not change what is read for the arm.
float RotZ(GameObject* o) { return o->transform()->localEulerAngles().z; }

TEST(AnimatorPoseTest, ClipsPoseTheObjectAndItsDescendantsByPath) {
  auto slash = std::make_shared<AnimationClip>("slash");
  slash->Rotation("Body/ArmR", {{0, 10}, {0.1f, -80}, {0.3f, -60}});
  // An empty path means the object that carries the animator. Each key is time, x, y.
  slash->Position("", {{0, 0, 0}, {0.2f, 1.0f, 0.5f}});
  slash->Scale("Body", {{0, 1}, {0.2f, 2}});
  slash->RotationX("Body/ArmR/ForearmR", {{0, 0}, {0.2f, 20}});
  auto c = std::make_shared<AnimatorController>("Slash");
  c->AddState(0, {"Slash", "Attack", slash});
  TestWorld world(1, 0.05f);
  Rig r = BuildRig(world, c);
  // A quarter of the way to the keys at 0.2 and halfway to the arm's key at 0.1: x = 0.25, y =
  // 0.125, scale = 1.25, forearm = 5, arm = 10 - 45 = -35.
  world.Step();  // t = 0.05
  EXPECT_NEAR(RotZ(r.arm), -35.0f, 1e-3f);
  EXPECT_NEAR(r.root->transform()->localPosition().x, 0.25f, 1e-5f);
  EXPECT_NEAR(r.root->transform()->localPosition().y, 0.125f, 1e-5f);
  EXPECT_NEAR(r.body->transform()->localScale().x, 1.25f, 1e-5f);
  EXPECT_NEAR(r.body->transform()->localScale().z, 1.0f, 1e-6f) << "z is not animated";
  EXPECT_NEAR(r.forearm->transform()->localEulerAngles().x, 5.0f, 1e-4f);
  world.Step(19);  // t = 1.0: held at the last pose
  EXPECT_NEAR(RotZ(r.arm), -60.0f, 1e-3f);
  EXPECT_NEAR(r.root->transform()->localPosition().x, 1.0f, 1e-5f);
}

TEST(AnimatorPoseTest, LoopingClipsStartOver) {
  auto sway = std::make_shared<AnimationClip>("sway", true);
  sway->Rotation("Body", {{0, 0}, {0.4f, 40}});
  auto c = std::make_shared<AnimatorController>("Sway");
  c->AddState(0, {"Sway", "", sway});
  TestWorld world(1, 0.05f);
  Rig r = BuildRig(world, c);
  // The clip ends at its last key, 0.4. Time 0.5 is therefore 0.1 into the next pass, a quarter of
  // the way to 40, which gives 10.
  world.Step(10);  // t = 0.5 -> 0.1 into the second pass
  EXPECT_NEAR(RotZ(r.body), 10.0f, 1e-3f);
}

TEST(AnimatorPoseTest, StatesThatDoNotAnimateAValueLeaveItAtRest) {
  auto raise = std::make_shared<AnimationClip>("raise");
  raise->Rotation("Body/ArmR", {{0, 90}});
  auto c = std::make_shared<AnimatorController>("Rest");
  // Starts as true so that the first state is not left before the test clears it.
  c->AddBool("Raised", true);
  c->AddState(0, {"Raised", "", raise});
  // Has no clip, so nothing in this state sets the arm. It must go back to 5, neither keeping 90
  // nor falling to 0.
  c->AddState(0, {"Still"});
  c->AddTransition(0, "Raised", {"Still", {AnimatorCondition::IsFalse("Raised")}});
  TestWorld world;
  Rig r = BuildRig(world, c);
  world.Step();
  EXPECT_NEAR(RotZ(r.arm), 90.0f, 1e-4f);
  r.animator->SetBool("Raised", false);
  world.Step();
  EXPECT_NEAR(RotZ(r.arm), 5.0f, 1e-4f) << "the pose the arm had when bound";
}

TEST(AnimatorPoseTest, CrossFadeBlendsThePreviousPoseIntoTheNew) {
  auto low = std::make_shared<AnimationClip>("low", true);
  // One key makes a constant pose, so everything that changes during the fade comes from the
  // blend.
  low->Rotation("Body", {{0, 0}});
  auto high = std::make_shared<AnimationClip>("high", true);
  high->Rotation("Body", {{0, 100}});
  auto c = std::make_shared<AnimatorController>("Fade");
  c->AddTrigger("Go");
  c->AddState(0, {"Low", "", low});
  c->AddState(0, {"High", "", high});
  engine::AnimatorTransition go{"High", {AnimatorCondition::Trigger("Go")}};
  // Four frames of 0.05 s, so each frame adds a quarter: 25, then 75 after three frames, and 100
  // when the fade ends.
  go.duration = 0.2f;
  c->AddTransition(0, "Low", go);
  TestWorld world(1, 0.05f);
  Rig r = BuildRig(world, c);
  world.Step();
  r.animator->SetTrigger("Go");
  world.Step();  // a quarter into the fade
  // The new state counts as current from the first frame of the fade, while IsInTransition still
  // tells that the old pose is mixed in.
  EXPECT_TRUE(r.animator->GetCurrentStateInfo(0).IsName("High"));
  EXPECT_TRUE(r.animator->IsInTransition(0));
  EXPECT_NEAR(RotZ(r.body), 25.0f, 1e-3f);
  world.Step(2);
  EXPECT_NEAR(RotZ(r.body), 75.0f, 1e-3f);
  world.Step();
  EXPECT_FALSE(r.animator->IsInTransition(0));
  EXPECT_NEAR(RotZ(r.body), 100.0f, 1e-3f);
}

TEST(AnimatorPoseTest, HigherLayersCoverLowerOnesByTheirWeight) {
  auto base = std::make_shared<AnimationClip>("base");
  base->Rotation("Body", {{0, 10}});
  base->Active("Body/ArmR/ForearmR", {{0, true}});
  auto over = std::make_shared<AnimationClip>("over");
  over->Rotation("Body", {{0, 50}});
  over->Rotation("Body/ArmR", {{0, 45}});  // only this layer moves the arm; it blends with rest (5)
  over->Active("Body/ArmR/ForearmR", {{0, false}});
  auto c = std::make_shared<AnimatorController>("Layers");
  c->AddLayer("Base");
  c->AddState(0, {"Base", "", base});
  // Weight 0 by default; each case sets its own weight before the first step.
  const int layer = c->AddLayer("Over", 0.0f);
  c->AddState(layer, {"Over", "", over});
  struct Case {
    float weight, body, arm;
    bool forearmActive;
  } cases[] = {{0.0f, 10, 5, true}, {0.25f, 20, 15, true}, {0.49f, 29.6f, 24.6f, true}, {0.5f, 30, 25, false},
               {1.0f, 50, 45, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.weight);
    // A new world for each case, so no pose or weight from the last one remains; the controller is
    // shared.
    TestWorld world;
    Rig r = BuildRig(world, c);
    r.animator->SetLayerWeight(layer, k.weight);
    world.Step();
    EXPECT_NEAR(RotZ(r.body), k.body, 1e-3f);
    EXPECT_NEAR(RotZ(r.arm), k.arm, 1e-3f);
    EXPECT_EQ(r.forearm->activeSelf(), k.forearmActive);
  }
  TestWorld world;
  Rig r = BuildRig(world, c);
  r.animator->SetLayerWeight(0, 0.0f);
  // Weights are limited to 1, so 3.0 is stored as 1.
  r.animator->SetLayerWeight(layer, 3.0f);
  EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(0), 1.0f) << "the base layer always weighs 1";
  EXPECT_FLOAT_EQ(r.animator->GetLayerWeight(layer), 1.0f);
}

TEST(AnimatorPoseTest, VisualsTakeColourSpriteAndFill) {
  const auto open = SpriteToken();
  const auto closed = SpriteToken();
  auto blink = std::make_shared<AnimationClip>("blink");
  blink->Color("Body", {{0, {1, 1, 1, 1}}, {0.2f, {1, 0, 0, 0.5f}}});
  // Sprites cannot be mixed: open stays until the key at 0.1 and is then replaced by closed.
  blink->Sprites("Body", {{0, open}, {0.1f, closed}});
  blink->Fill("Body", {{0, 0}, {0.2f, 1}});
  auto c = std::make_shared<AnimatorController>("Blink");
  c->AddState(0, {"Blink", "", blink});
  TestWorld world(1, 0.05f);
  TestVisual* visual = nullptr;
  Rig r;
  world.Build([&](engine::Engine& e) {
    r.root = e.CreateObject("Figure");
    r.body = e.CreateObject("Body", r.root->transform());
    visual = r.body->AddComponent<TestVisual>();
    r.animator = r.root->AddComponent<Animator>(c);
  });
  // A quarter of the way to 0.2: green falls from 1 to 0.75, alpha from 1 to 0.875, and fill rises
  // to 0.25.
  world.Step();
  EXPECT_NEAR(visual->color.g, 0.75f, 1e-5f);
  EXPECT_NEAR(visual->color.a, 0.875f, 1e-5f);
  EXPECT_NEAR(visual->fill, 0.25f, 1e-5f);
  EXPECT_EQ(visual->sprite, open);
  world.Step(2);
  EXPECT_EQ(visual->sprite, closed);
  // Now at 0.4 s, twice the clip's length, so all values have settled before the writes are
  // counted.
  world.Step(5);
  const int writes = visual->colorWrites;
  world.Step(5);
  EXPECT_EQ(visual->colorWrites, writes) << "a held colour is not written again";
  EXPECT_EQ(visual->color, glm::vec4(1, 0, 0, 0.5f));
}

TEST(AnimatorPoseTest, PathsThatNameNothingAreSkippedWithOneLinePerClip) {
  auto a = std::make_shared<AnimationClip>("a", true);
  a->Rotation("Body/Missing", {{0, 10}, {0.5f, 20}});
  // Second curve of the same clip on the same missing path; it must not add a second line.
  a->PositionX("Body/Missing", {{0, 1}});
  a->Color("Body", {{0, {1, 0, 0, 1}}});  // Body has no visual
  a->Rotation("Body/ArmR", {{0, 30}});
  auto b = std::make_shared<AnimationClip>("b", true);
  b->Rotation("Body/Missing", {{0, 10}});
  auto c = std::make_shared<AnimatorController>("Gaps");
  c->AddTrigger("Go");
  c->AddState(0, {"A", "", a});
  c->AddState(0, {"B", "", b});
  // Clip a is used by two states and must still be reported once, which makes two lines for the
  // two clips.
  c->AddState(0, {"A again", "", a});
  c->AddTransition(0, "A", {"B", {AnimatorCondition::Trigger("Go")}});
  TestWorld world;
  Rig r = BuildRig(world, c);
  world.Step(10);
  r.animator->SetTrigger("Go");
  world.Step(10);
  EXPECT_EQ(world.log().Count("animates \"Body/Missing\", which names no object"), 2);
  EXPECT_EQ(world.log().Count("clip \"a\" animates \"Body\", which has no animated visual"), 1);
  r.animator->SetTrigger("Go");
  world.Step();
  // Checked without another step: binding covers the clips of every state at once, so both report
  // again and the count goes from 2 to 4.
  r.animator->Rebind();
  EXPECT_EQ(world.log().Count("which names no object"), 4) << "binding again reports again";
  // A path that leads nowhere is only reported; it does not count as an error.
  EXPECT_FALSE(world.log().HasErrors());
}

TEST(AnimatorPoseTest, TimeScaleZeroHoldsThePose) {
  auto sway = std::make_shared<AnimationClip>("sway", true);
  sway->Rotation("Body", {{0, 0}, {1.0f, 90}});
  auto c = std::make_shared<AnimatorController>("Sway");
  c->AddState(0, {"Sway", "", sway});
  TestWorld world;
  Rig r = BuildRig(world, c);
  world.Step(20);
  const float held = RotZ(r.body);
  world.time().timeScale(0.0f);
  world.Step(30);
  EXPECT_FLOAT_EQ(RotZ(r.body), held);
  world.time().timeScale(1.0f);
  world.Step();
  // The clip turns 90 degrees in one second, which is 1.5 per frame of 1/60 s. A larger step would
  // mean that the 30 halted frames were made up for.
  EXPECT_NEAR(RotZ(r.body), held + 1.5f, 1e-3f);
}

TEST(AnimatorPoseTest, CopiesAnimateTheirOwnBones) {
  auto raise = std::make_shared<AnimationClip>("raise");
  raise->Rotation("Body/ArmR", {{0, 0}, {0.5f, 90}});
  auto c = std::make_shared<AnimatorController>("Raise");
  c->AddState(0, {"Raise", "", raise});
  TestWorld world;
  world.Build([](engine::Engine&) {});
  GameObject* prefab = world.engine().CreateTemplate("Figure");
  GameObject* body = world.engine().CreateObject("Body", prefab->transform());
  GameObject* arm = world.engine().CreateObject("ArmR", body->transform());
  prefab->AddComponent<Animator>(c);
  // The copy's animator has to find the bones under the copy, not those it was set up beside in
  // the template.
  GameObject* copy = world.engine().Instantiate(prefab);
  // 15 frames are 0.25 s, half of the clip, so the copy's arm stands at 45.
  world.Step(15);
  EXPECT_NEAR(RotZ(copy->transform()->Find("Body/ArmR")->gameObject()), 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(RotZ(arm), 0.0f) << "the template's bone stays";
  // Removing the copy and stepping on must leave no animator reaching for bones that are gone.
  world.engine().Destroy(copy);
  world.Step(2);
  EXPECT_FALSE(world.log().HasErrors());
}

}  // namespace
