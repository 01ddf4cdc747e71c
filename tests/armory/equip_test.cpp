/*
 * Checks which weapon the character holds, in the arena and in the armory, and what equipping
 * stores. Each test makes weapon templates, builds one of the two scenes around a start weapon and
 * then looks at the children of the hands. Two statics carry the choice: Equip::curWeapon is the
 * equipped template and Equip::selectedWeapon the one shown in the armory, while the hands hold
 * copies of a template. The link between scenes is the "SavedData" entry in the preferences, which
 * names the equipped weapon by its template name.
 */
#include "../combat/fighter_fixture.h"
#include "armory/player_armory_manager.h"
#include "engine/store/preferences.h"

namespace fightertest {
namespace {

class EquipTest : public FighterFixture {
 protected:
  // Lists direct children without filtering out those waiting to be removed, so counts are
  // meaningful after a step has let removals take effect.
  std::vector<engine::GameObject*> Held(engine::GameObject* holder) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : holder->transform()->children()) out.push_back(child->gameObject());
    return out;
  }
  engine::PreferencesStore& store() { return engine::Preferences::Of(world.engine()); }

  // The armory's character: PlayerArmoryManager on the root, the animated body, both hands.
  void BuildArmory(engine::GameObject* start) {
    world.Build(
        [&](engine::Engine& e) {
          e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
          errorMessage = e.CreateObject("NotOwnedMessage");
          errorMessage->SetActive(false);
          armoryManager = AddArmoryCharacter(e, start, errorMessage);
        },
        "MainMenu");
    // One step lets the components start, so the figure already holds its weapon when the test
    // goes on.
    world.Step();
  }

  PlayerArmoryManager* armoryManager = nullptr;
  engine::GameObject* errorMessage = nullptr;
};

TEST_F(EquipTest, FirstRunHoldsTheStartWeapon) {
  engine::GameObject* sword = MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword);
  BuildArena(sword);
  const auto held = Held(hand);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0]->name(), "LightSword_Common_1");
  EXPECT_EQ(held[0]->transform()->localPosition(), glm::vec3(0.1f, 0.2f, 0.0f));
  EXPECT_NEAR(held[0]->transform()->localEulerAngles().z, 30.0f, 1e-4);
  // The statics point at the template, while the two Instance() calls below must give the
  // components of the copy in the hand.
  EXPECT_EQ(Equip::curWeapon.get(), sword);
  EXPECT_EQ(Equip::selectedWeapon.get(), sword);
  EXPECT_EQ(WeaponProperties::Instance(), held[0]->GetComponent<WeaponProperties>());
  EXPECT_EQ(AttackSystem::Instance(), held[0]->GetComponent<AttackSystem>());
  EXPECT_TRUE(Held(leftHand).empty());
}

TEST_F(EquipTest, TheSavedWeaponIsFoundByItsTemplateName) {
  engine::GameObject* sword = MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword);
  engine::GameObject* katana = MakeWeapon("Katana_Rare_1", TypeOfWeapon::Katana);
  world.engine().CreateTemplate("Decoy");  // a template that is not a weapon
  struct Case {
    const char* saved;
    engine::GameObject* equipped;
  };
  // The start weapon is the sword in all three builds: a known name replaces it, while an unknown
  // name and a template without weapon components both fall back to it.
  const Case cases[] = {{"Katana_Rare_1", katana}, {"No_Such_Weapon", sword}, {"Decoy", sword}};
  for (const Case& c : cases) {
    // The store outlives each build, so the record is overwritten before the next scene reads it.
    store().SetString("SavedData", std::string(R"({"equippedWeapon":")") + c.saved + "\"}");
    BuildArena(sword);
    EXPECT_EQ(Equip::curWeapon.get(), c.equipped) << c.saved;
    ASSERT_EQ(Held(hand).size(), 1u) << c.saved;
    EXPECT_EQ(Held(hand)[0]->name(), c.equipped->name()) << c.saved;
  }
  // The message is expected once over the three builds, from the Decoy pass.
  EXPECT_EQ(world.log().Count("the saved weapon Decoy is not a weapon"), 1);
}

TEST_F(EquipTest, DaggersFillBothHandsAndTheSecondCopyKeepsOnlyItsLook) {
  engine::GameObject* daggers = MakeWeapon("Daggers_Common_1", TypeOfWeapon::Daggers);
  BuildArena(daggers);  // the frame of creation has run: removals have taken effect
  ASSERT_EQ(Held(hand).size(), 1u);
  ASSERT_EQ(Held(leftHand).size(), 1u);
  engine::GameObject* main = Held(hand)[0];
  engine::GameObject* second = Held(leftHand)[0];
  // The two copies differ in drawing order: 47 for the one in the left hand, 0 for the main one.
  EXPECT_EQ(second->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 47);
  EXPECT_EQ(main->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0);
  // The second copy must lose both components; otherwise two objects would compete to be the
  // Instance() that the checks below expect on the main hand.
  EXPECT_EQ(second->GetComponent<WeaponProperties>(), nullptr);
  EXPECT_EQ(second->GetComponent<AttackSystem>(), nullptr);
  EXPECT_NE(main->GetComponent<WeaponProperties>(), nullptr);
  EXPECT_EQ(AttackSystem::Instance(), main->GetComponent<AttackSystem>());
  EXPECT_EQ(WeaponProperties::Instance(), main->GetComponent<WeaponProperties>());
}

TEST_F(EquipTest, TheArmoryFigureFollowsTheCarouselAndLeavesNoCopyBehind) {
  engine::GameObject* sword = MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword);
  engine::GameObject* daggers = MakeWeapon("Daggers_Epic_1", TypeOfWeapon::Daggers);
  // The two scales differ, so the figure's size shows which weapon's properties were applied last.
  sword->GetComponent<WeaponProperties>()->equipCharacterScale = {1.2f, 1.2f, 1.0f};
  daggers->GetComponent<WeaponProperties>()->equipCharacterScale = {0.9f, 0.9f, 1.0f};
  BuildArmory(sword);
  EXPECT_EQ(armoryManager->transform()->localScale(), glm::vec3(1.2f, 1.2f, 1.0f));
  EXPECT_FALSE(Held(hand)[0]->GetComponent<AttackSystem>()->enabled());  // no Swipe above it

  struct Case {
    engine::GameObject* selected;
    size_t inHand, inLeftHand;
    glm::vec3 scale;
  };
  // Going to the daggers, back and to the daggers again checks that the left hand is emptied for
  // the sword and filled once more, with no copies piling up.
  const Case cases[] = {
      {daggers, 1, 1, {0.9f, 0.9f, 1.0f}}, {sword, 1, 0, {1.2f, 1.2f, 1.0f}}, {daggers, 1, 1, {0.9f, 0.9f, 1.0f}}};
  for (const Case& c : cases) {
    Equip::selectedWeapon = c.selected;
    // Two frames leave time for the new copy to appear and for the old one to be removed before
    // the children are counted.
    world.Step(2);
    const auto held = Held(hand);
    ASSERT_EQ(held.size(), c.inHand) << c.selected->name();
    EXPECT_EQ(held[0]->name(), c.selected->name());
    EXPECT_EQ(Held(leftHand).size(), c.inLeftHand) << c.selected->name();
    EXPECT_EQ(armoryManager->transform()->localScale(), c.scale) << c.selected->name();
  }
  EXPECT_EQ(Equip::curWeapon.get(), sword);  // showing is not equipping
}

TEST_F(EquipTest, EquippingInTheArmoryNeedsOwnershipAndReachesTheNextArena) {
  engine::GameObject* sword = MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword);
  engine::GameObject* katana = MakeWeapon("Katana_Legendary_1", TypeOfWeapon::Katana);
  BuildArmory(sword);

  Equip::selectedWeapon = katana;
  world.Step();
  // This attempt goes through the operation's name and the later one calls the method directly, so
  // both routes are exercised.
  EXPECT_TRUE(equip->CallOperation("EquipIteminArmory"));
  EXPECT_TRUE(errorMessage->activeSelf());
  EXPECT_EQ(Equip::curWeapon.get(), sword);
  // A refused attempt must not write a record at all, not even one with the old weapon.
  EXPECT_FALSE(store().HasKey("SavedData"));

  // Hidden by hand, so that finding it inactive after the next attempt means the successful equip
  // did not show it again.
  errorMessage->SetActive(false);
  katana->GetComponent<WeaponProperties>()->isPurchased = true;
  equip->EquipIteminArmory();
  EXPECT_FALSE(errorMessage->activeSelf());
  EXPECT_EQ(Equip::curWeapon.get(), katana);
  EXPECT_NE(store().GetString("SavedData").find("\"equippedWeapon\":\"Katana_Legendary_1\""), std::string::npos);

  // The arena gets the sword as its start weapon and still opens with the katana, because the
  // stored name takes precedence.
  BuildArena(sword);
  EXPECT_EQ(Held(hand)[0]->name(), "Katana_Legendary_1");
  EXPECT_EQ(WeaponProperties::Instance()->typeOfWeapon, TypeOfWeapon::Katana);
}

TEST_F(EquipTest, EquipIteminGameFallsBackToTheStartWeapon) {
  engine::GameObject* sword = MakeWeapon("LightSword_Common_1", TypeOfWeapon::LightSword);
  engine::GameObject* katana = MakeWeapon("Katana_Rare_1", TypeOfWeapon::Katana);
  BuildArena(sword);
  equip->EquipIteminGame(katana);
  EXPECT_EQ(Equip::curWeapon.get(), katana);
  // A null weapon is accepted and means the start weapon, even though the katana was equipped just
  // before.
  equip->EquipIteminGame(nullptr);
  EXPECT_EQ(Equip::curWeapon.get(), sword);
}

}  // namespace
}  // namespace fightertest
