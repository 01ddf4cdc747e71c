#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/store/preferences.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace {

class SaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sword = world.engine().CreateTemplate("Katana_Rare_1");
  }
  // A scene with its SaveSystem, as every scene that touches saved settings has.
  SaveSystem* OpenScene() {
    SaveSystem* system = nullptr;
    world.Build([&](engine::Engine& e) { system = e.CreateObject("SaveSystem")->AddComponent<SaveSystem>(); });
    return system;
  }
  engine::PreferencesStore& store() { return engine::Preferences::Of(world.engine()); }
  GameWorld world;
  engine::GameObject* sword = nullptr;
};

TEST_F(SaveSystemTest, FirstRunGivesDefaults) {
  SaveSystem* system = OpenScene();
  Save copy;
  system->Load(copy);
  for (const Save* record : {&copy, &SaveSystem::saveData}) {
    EXPECT_TRUE(record->weapons.empty());
    EXPECT_FALSE(record->equippedWeapon);
    EXPECT_TRUE(record->firstLaunch);
    EXPECT_TRUE(record->bloodIsActivce);
    EXPECT_TRUE(record->musicIsActive);
    EXPECT_TRUE(record->soundsIsActive);
    EXPECT_TRUE(record->visualEffectsIsActive);
  }
  EXPECT_FALSE(store().HasKey("SavedData"));
  EXPECT_EQ(store().GetInt("GoldenCoinsAmount"), 0);
  EXPECT_EQ(store().GetString("Language"), "");
}

TEST_F(SaveSystemTest, WrittenInDeclaredOrderWithoutWhitespace) {
  SaveSystem* system = OpenScene();
  SaveSystem::saveData.weapons = {"LightSword_Common_1", "Katana_Rare_1"};
  SaveSystem::saveData.equippedWeapon = sword;
  SaveSystem::saveData.musicIsActive = false;
  system->Save();
  EXPECT_EQ(store().GetString("SavedData"),
            R"({"weapons":["LightSword_Common_1","Katana_Rare_1"],"equippedWeapon":"Katana_Rare_1",)"
            R"("firstLaunch":true,"bloodIsActivce":true,"musicIsActive":false,"soundsIsActive":true,)"
            R"("visualEffectsIsActive":true})");
}

TEST_F(SaveSystemTest, PrivateCopiesAreSnapshotsOfTheStore) {
  SaveSystem* system = OpenScene();
  Save before;
  system->Load(before);
  SaveSystem::saveData.musicIsActive = false;
  SaveSystem::Instance()->Save();
  Save after;
  system->Load(after);
  EXPECT_TRUE(before.musicIsActive) << "a copy loaded earlier keeps its value";
  EXPECT_FALSE(after.musicIsActive);
}

TEST_F(SaveSystemTest, ReadingOverwritesMemberByMember) {
  store().SetString("SavedData", R"({"weapons":["A"],"soundsIsActive":false,"coins":12})");
  SaveSystem::saveData.bloodIsActivce = false;
  OpenScene();
  EXPECT_EQ(SaveSystem::saveData.weapons, std::vector<std::string>{"A"});
  EXPECT_FALSE(SaveSystem::saveData.soundsIsActive);
  EXPECT_FALSE(SaveSystem::saveData.bloodIsActivce) << "a field without a member keeps its value";
  EXPECT_TRUE(SaveSystem::saveData.firstLaunch);

  Save holder;
  holder.weapons = {"Old", "Older"};
  SaveSystem::Instance()->Load(holder);
  EXPECT_EQ(holder.weapons, std::vector<std::string>{"A"}) << "replaced, not appended";
}

TEST_F(SaveSystemTest, EquippedWeaponComesBackAsTheSameTemplateOrNone) {
  SaveSystem* system = OpenScene();
  SaveSystem::saveData.equippedWeapon = sword;
  system->Save();
  SaveSystem::saveData = Save{};
  OpenScene();
  EXPECT_EQ(SaveSystem::saveData.equippedWeapon.get(), sword);

  store().SetString("SavedData", R"({"equippedWeapon":"NoSuchWeapon"})");
  Save copy;
  copy.equippedWeapon = sword;
  SaveSystem::Instance()->Load(copy);
  EXPECT_FALSE(copy.equippedWeapon) << "an unknown name loads as none";
}

TEST_F(SaveSystemTest, TextThatIsNotJsonLeavesTheRecordAndLogsOnce) {
  store().SetString("SavedData", "{\"weapons\":[\"A\"");
  SaveSystem::saveData.musicIsActive = false;
  OpenScene();
  EXPECT_FALSE(SaveSystem::saveData.musicIsActive);
  EXPECT_TRUE(SaveSystem::saveData.weapons.empty());
  EXPECT_EQ(world.log().Count("the saved record"), 1);
}

TEST_F(SaveSystemTest, InstanceIsFoundAgainAfterASceneChange) {
  SaveSystem* first = OpenScene();
  EXPECT_EQ(SaveSystem::Instance(), first);
  SaveSystem* second = OpenScene();
  EXPECT_EQ(SaveSystem::Instance(), second);
  world.Build([](engine::Engine&) {});
  EXPECT_EQ(SaveSystem::Instance(), nullptr);
}

}  // namespace
