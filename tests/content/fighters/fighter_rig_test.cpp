/*
 * Builds fighter rigs and checks their bone names, their clothing and draw order, and how they
 * stand. Bones are looked up by path below the body, and art pieces as children of those bones.
 * Art exists only when the world has a render system, so the first test leaves it out and the
 * dressing tests add it before building. The last test checks the grounding arithmetic on a bare
 * pose and the clip made from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/fighters/enemy_controller.h"
#include "content/fighters/fighter_pose.h"
#include "content/fighters/fighter_rig.h"
#include "content/fighters/player_controller.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"
#include "fighter_test_world.h"

using namespace engine;
using namespace content::fighters;

namespace {

// These paths are relative to the rig's body, since that is where the lookup starts.
const char* const kBonePaths[] = {bone::kHips,  bone::kTorso,    bone::kHead,  bone::kArmR,  bone::kForearmR,
                                  bone::kHandR, bone::kArmL,     bone::kForearmL, bone::kHandL, bone::kLegR,
                                  bone::kShinR, bone::kFootR,    bone::kLegL,  bone::kShinL, bone::kFootL};

TEST(FighterRigTest, BonesCarryStableNamesAndTheHandsAreReturned) {
  TestWorld world;
  FighterRig rig;
  world.Build([&](Engine& e) { rig = BuildFighterRig(e, e.CreateObject("Fighter"), PlayerRigStyle()); });
  // Asserted because everything below goes through this pointer.
  ASSERT_NE(rig.body, nullptr);
  EXPECT_EQ(rig.body->name(), "Body");
  EXPECT_EQ(rig.body->transform()->parent()->gameObject()->name(), "Fighter");
  for (const char* path : kBonePaths) EXPECT_NE(rig.body->transform()->Find(path), nullptr) << path;
  EXPECT_EQ(rig.rightHand->name(), "r_palm");
  EXPECT_EQ(rig.leftHand->name(), "l_palm");
  // The returned hands must be the very objects found by path, so that anything attached to them
  // follows the animated bones.
  EXPECT_EQ(rig.body->transform()->Find(bone::kHandR), rig.rightHand->transform());
  EXPECT_EQ(rig.body->transform()->Find(bone::kHandL), rig.leftHand->transform());
  // Without a render system the figure has bones but draws nothing.
  EXPECT_TRUE(rig.body->GetComponentsInChildren<SpriteRenderer>().empty());
  EXPECT_EQ(world.log().Count("Fighter art"), 0);
}

// The style is kept as a function so that each test builds its own copy.
struct KindCase {
  const char* name;
  RigStyle (*style)();
  const char* only;  // the accent piece that marks this kind
};
const KindCase kKinds[] = {{"Player", PlayerRigStyle, "Scarf"},
                           {"LightSwordsman", LightSwordsmanRigStyle, "Headband"},
                           {"HeavySwordsman", HeavySwordsmanRigStyle, "Helmet"},
                           {"DaggersEnemy", DaggersEnemyRigStyle, "Hood"}};

// Returns null both when the path leads nowhere and when the object has no sprite renderer.
SpriteRenderer* ArtOf(const FighterRig& rig, const std::string& bonePath, const char* art) {
  Transform* t = rig.body->transform()->Find(bonePath + "/" + art);
  return t ? t->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
}

// Each kind dressed in its own pieces, far limbs behind the body and darker, near limbs before it.
TEST(FighterRigTest, EveryKindIsDressedAndLayeredFarToNear) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    TestWorld world;
    // Must come before the build: a rig built without a render system gets no sprites to examine.
    world.engine().AddSystem<RenderSystem>();
    FighterRig rig;
    world.Build([&](Engine& e) { rig = BuildFighterRig(e, e.CreateObject("Fighter"), kind.style()); });
    for (SpriteRenderer* r : rig.body->GetComponentsInChildren<SpriteRenderer>())
      EXPECT_NE(r->sprite(), nullptr) << r->gameObject()->name();
    // Looks for all four accent pieces on each figure, so a kind must wear its own and none of the
    // other three. Comparing addresses works because both references point into the same array.
    for (const KindCase& other : kKinds) {
      const auto parts = rig.body->GetComponentsInChildren<Transform>();
      const bool worn = std::any_of(parts.begin(), parts.end(),
                                    [&](Transform* t) { return t->gameObject()->name() == other.only; });
      EXPECT_EQ(worn, &other == &kind) << other.only;
    }
    // L bones are the far side and R bones the near side.
    SpriteRenderer* farShin = ArtOf(rig, bone::kShinL, "ShinArt");
    SpriteRenderer* farHand = ArtOf(rig, bone::kHandL, "HandArt");
    SpriteRenderer* torso = ArtOf(rig, bone::kTorso, "TorsoArt");
    SpriteRenderer* nearShin = ArtOf(rig, bone::kShinR, "ShinArt");
    SpriteRenderer* nearHand = ArtOf(rig, bone::kHandR, "HandArt");
    ASSERT_TRUE(farShin && farHand && torso && nearShin && nearHand);
    EXPECT_LT(farShin->sortingOrder(), torso->sortingOrder());
    // From back to front the order runs far hand, far weapon, torso, and then main weapon below
    // near hand. The near hand has to be drawn over the main weapon so that it appears to grip it.
    EXPECT_LT(farHand->sortingOrder(), order::kFarWeapon);
    EXPECT_LT(order::kFarWeapon, torso->sortingOrder());
    EXPECT_GT(nearShin->sortingOrder(), torso->sortingOrder());
    EXPECT_GT(nearHand->sortingOrder(), order::kMainWeapon);
    // The far limb is the darker one; red alone stands for brightness here.
    EXPECT_LT(farShin->color().r, nearShin->color().r);
  }
}

// The kinds' figures stand on their soles at the root and about 1.8 units tall, in their idle.
TEST(FighterRigTest, IdleFiguresStandOnTheGroundAboutOnePointEightTall) {
  struct Case {
    const char* name;
    RigStyle (*style)();
    bool player;
    const char* trigger;
  };
  const Case cases[] = {{"Player", PlayerRigStyle, true, "LightSword"},
                        {"LightSwordsman", LightSwordsmanRigStyle, false, "LightSwordsman"},
                        {"HeavySwordsman", HeavySwordsmanRigStyle, false, "HeavySwordsman"},
                        {"DaggersEnemy", DaggersEnemyRigStyle, false, "DaggersEnemy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    world.engine().AddSystem<RenderSystem>();
    auto f = fightertest::BuildRiggedFighter(world, c.style(), c.player ? MakePlayerController("LightSword")
                                                                        : MakeEnemyController());
    f.animator->SetTrigger(c.trigger);
    world.StepSeconds(0.5);
    // Makes sure the measurements below are taken in the chosen idle and not in some state on the
    // way there.
    ASSERT_EQ(f.animator->GetCurrentStateInfo(0).tag, "Idle");
    // Takes the lowest of four points, the heel and toe of both feet. A foot's origin is its
    // ankle, so the sole lies kAnkleHeight below it. A result near zero rules out both floating
    // and sinking.
    float sole = 1e9f;
    for (const char* foot : {bone::kFootR, bone::kFootL}) {
      Transform* t = f.rig.body->transform()->Find(foot);
      sole = std::min({sole, t->TransformPoint({-skeleton::kHeelBack, -skeleton::kAnkleHeight, 0}).y,
                       t->TransformPoint({skeleton::kToeFront, -skeleton::kAnkleHeight, 0}).y});
    }
    EXPECT_NEAR(sole, 0.0f, 0.01f);
    const float top = f.rig.head->transform()->TransformPoint({0, skeleton::kHeadHeight, 0}).y;
    EXPECT_GT(top, 1.6f);  // the dagger fighter crouches
    EXPECT_LT(top, 1.95f);
  }
}

TEST(FighterPoseTest, GroundingPutsTheLowestSoleOnTheGround) {
  Pose crouch;
  crouch.legR = 40;
  crouch.shinR = -80;
  crouch.legL = -20;
  crouch.shinL = -40;
  // The default pose stands exactly on the ground, while bent legs with unmoved hips leave the
  // soles in the air.
  EXPECT_NEAR(LowestSole(Pose{}), 0.0f, 1e-5f);
  EXPECT_GT(LowestSole(crouch), 0.05f);
  auto clip = ClipFromPoses("Crouch", false, {{0.0f, crouch}});
  // Counts the matching curves, so the test also fails if the clip has no vertical hip curve, or
  // has two.
  int hipsY = 0;
  for (const AnimationCurve& curve : clip->curves()) {
    if (curve.path != bone::kHips || curve.property != AnimatedProperty::PositionY) continue;
    ++hipsY;
    // The hips come down by the gap under the lowest sole: with hips at 0.9 and a gap of 0.1, the
    // key must hold 0.8.
    EXPECT_NEAR(curve.keys.front().value, skeleton::kHipsHeight - LowestSole(crouch), 1e-5f);
  }
  EXPECT_EQ(hipsY, 1);
}

}  // namespace
