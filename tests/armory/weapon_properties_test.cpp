/*
 * Puts copies of weapon templates into a fighter's hand and checks three things: that the type
 * trigger reaches the animator, which copy WeaponProperties::Instance returns, and which effect
 * objects are active in a given scene or animator state. Templates come from MakeWeapon and are
 * instantiated under the hand, by BuildArena or by the test itself. The scene must therefore have
 * set body, anim and hand before a copy is made.
 */
#include "../combat/fighter_fixture.h"
#include "armory/weapon_effects_manager.h"

namespace fightertest {
namespace {

class WeaponPropertiesTest : public FighterFixture {};

TEST_F(WeaponPropertiesTest, TheTypeTriggerRepeatsWhileTheHolderRestsInDefaultState) {
  // The template is made once and instantiated in both scenes, so it has to survive the rebuild
  // inside the loop.
  engine::GameObject* katana = MakeWeapon("Katana_Common_1", TypeOfWeapon::Katana);
  for (bool repeating : {true, false}) {
    world.Build([&](engine::Engine& e) {
      body = e.CreateObject("Figure");
      anim = body->AddComponent<engine::Animator>(FighterController({}));
      hand = e.CreateObject("Hand", body->transform());
    });
    engine::GameObject* copy = world.engine().Instantiate(katana, hand->transform());
    anim->ResetTrigger("Katana");  // the controller missed the first trigger
    // With the first trigger dropped, only an enabled component can send it again. Repeating true
    // therefore reaches Idle within two frames, while false leaves the animator in DefaultState.
    copy->GetComponent<WeaponProperties>()->enabled(repeating);
    world.Step(2);
    EXPECT_EQ(State(), repeating ? "Idle" : "DefaultState") << repeating;
  }
}

TEST_F(WeaponPropertiesTest, TheFirstLiveCopyIsTheEquippedOne) {
  engine::GameObject* sword = MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword);
  BuildArena(sword);
  WeaponProperties* first = WeaponProperties::Instance();
  engine::GameObject* second = world.engine().Instantiate(sword, hand->transform());
  EXPECT_EQ(WeaponProperties::Instance(), first);
  // A copy made in the frame the first is destroyed does not take over; the next one does.
  world.engine().Destroy(first->gameObject());
  world.engine().Instantiate(sword, hand->transform());
  world.Step();
  // The first copy was still registered when the last one was made, so that one did not register.
  // After the step nobody holds the place, although two copies are alive.
  EXPECT_EQ(WeaponProperties::Instance(), nullptr);
  engine::GameObject* third = world.engine().Instantiate(sword, hand->transform());
  // The place is vacant now, so a new copy takes it on creation, without a frame in between.
  EXPECT_EQ(WeaponProperties::Instance(), third->GetComponent<WeaponProperties>());
  EXPECT_NE(second, third);
}

class WeaponEffectsTest : public FighterFixture {
 protected:
  // A sword whose effects are a trail, a sparkle and a glow (tagged "SwordGlow", off in the template).
  engine::GameObject* SwordWithEffects() {
    // The attack step refers to the state Slash1, so both tests using this sword also give that
    // name to the animator controller.
    engine::GameObject* sword = MakeWeapon("LightSword_Rare_1", TypeOfWeapon::LightSword,
                                           {Step(AttackCharacteristics::AttackSwipe::Up, "Slash1", 0, 0, true)});
    engine::Engine& e = world.engine();
    engine::GameObject* gameplay = e.CreateObject("GameplayEffects", sword->transform());
    e.CreateObject("Trail", gameplay->transform())->tag("SwordTrail");
    e.CreateObject("Sparkle", gameplay->transform());
    engine::GameObject* glow = e.CreateObject("Glow", gameplay->transform());
    glow->tag("SwordGlow");
    glow->SetActive(false);
    engine::GameObject* armory = e.CreateObject("ArmoryEffects", sword->transform());
    auto* effects = sword->AddComponent<WeaponEffectsManager>();
    // These fields point at the template's own children. The tests watch the children of the copy,
    // so instantiating has to redirect the references into the copy.
    effects->gameplayEffects = gameplay;
    effects->armoryEffects = armory;
    return sword;
  }
  // Searches from the first child of the hand, which is the weapon copy, and returns null when the
  // path leads nowhere. Inactive objects are found too, which the checks for a false activeSelf
  // depend on.
  engine::GameObject* Effect(const char* path) {
    engine::Transform* found = hand->transform()->GetChild(0)->Find(path);
    return found ? found->gameObject() : nullptr;
  }
};

TEST_F(WeaponEffectsTest, MenusAndTheTutorialShowTheArmoryLook) {
  engine::GameObject* sword = SwordWithEffects();
  struct Case {
    const char* scene;
    bool armoryLook;
  };
  const Case cases[] = {{"MainMenu", true}, {"Tutorial", true}, {"ArenaForest", false}, {"ArenaCave", false}};
  for (const Case& c : cases) {
    world.Build(
        [&](engine::Engine& e) {
          body = e.CreateObject("Figure");
          anim = body->AddComponent<engine::Animator>(FighterController({"Slash1"}));
          hand = e.CreateObject("Hand", body->transform());
        },
        c.scene);
    world.engine().Instantiate(sword, hand->transform());
    world.Step();
    // The two groups are exact opposites, so one of them is active in every listed scene.
    EXPECT_EQ(Effect("GameplayEffects")->activeSelf(), !c.armoryLook) << c.scene;
    EXPECT_EQ(Effect("ArmoryEffects")->activeSelf(), c.armoryLook) << c.scene;
  }
}

TEST_F(WeaponEffectsTest, CombatEffectsFollowTheAttackStateExceptTheGlow) {
  BuildArena(SwordWithEffects(), {"Slash1"});
  world.Step();
  ASSERT_EQ(State(), "Idle");
  EXPECT_FALSE(Effect("GameplayEffects/Trail")->activeSelf());
  EXPECT_FALSE(Effect("GameplayEffects/Sparkle")->activeSelf());

  SwipeUp();
  world.Step(4);
  ASSERT_EQ(State(), "Slash1");
  EXPECT_TRUE(Effect("GameplayEffects/Trail")->activeSelf());
  EXPECT_TRUE(Effect("GameplayEffects/Sparkle")->activeSelf());
  // The trail and the sparkle came on with the attack, but the glow keeps the inactive state it
  // had in the template.
  EXPECT_FALSE(Effect("GameplayEffects/Glow")->activeSelf());

  ASSERT_TRUE(world.StepUntil([&] { return State() == "Idle"; }, 50));
  // The wait ends as soon as the state reads Idle; the extra frame lets the effects component
  // react to it.
  world.Step();
  EXPECT_FALSE(Effect("GameplayEffects/Trail")->activeSelf());
  EXPECT_FALSE(Effect("GameplayEffects/Glow")->activeSelf());
}

}  // namespace
}  // namespace fightertest
