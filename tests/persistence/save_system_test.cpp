/*
 * Checks how the saved record travels between the preferences store and memory, including old,
 * partial and damaged texts. Opening a scene with a SaveSystem reads the "SavedData" text into the
 * shared SaveSystem::saveData, Load reads it into a record of the caller's, and Save writes the
 * shared record back. A test therefore prepares the store first and opens the scene after. The
 * shared record is static and outlives a scene, and members the text lacks keep their old value,
 * so tests that loop over several texts reset it on each pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/backends/headless/test_world.h"
#include "engine/store/device_motion.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/memory_preferences_store.h"
#include "engine/store/preferences.h"
#include "engine/store/temp_dir.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace {

class SaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created before any scene opens, so a record that names this weapon can be resolved while it
    // loads.
    sword = world.engine().CreateTemplate("Katana_Rare_1");
  }
  // A scene with its SaveSystem, as every scene that touches saved settings has.
  SaveSystem* OpenScene() {
    SaveSystem* system = nullptr;
    // Build replaces the scene before it, so the returned pointer is for this scene only. After
    // another OpenScene, tests go through SaveSystem::Instance().
    world.Build([&](engine::Engine& e) { system = e.CreateObject("SaveSystem")->AddComponent<SaveSystem>(); });
    return system;
  }
  // Looked up on each call rather than kept, because one test installs other stores while it runs.
  engine::PreferencesStore& store() { return engine::Preferences::Of(world.engine()); }
  GameWorld world;
  engine::GameObject* sword = nullptr;
};

TEST_F(SaveSystemTest, FirstRunGivesDefaults) {
  SaveSystem* system = OpenScene();
  Save copy;
  system->Load(copy);
  // The private copy and the shared record are filled along different paths and must agree.
  for (const Save* record : {&copy, &SaveSystem::saveData}) {
    EXPECT_TRUE(record->weapons.empty());
    EXPECT_FALSE(record->equippedWeapon);
    EXPECT_TRUE(record->firstLaunch);
    EXPECT_TRUE(record->bloodIsActivce);
    EXPECT_TRUE(record->musicIsActive);
    EXPECT_TRUE(record->soundsIsActive);
    EXPECT_TRUE(record->visualEffectsIsActive);
    EXPECT_FALSE(record->reduceMotion);
    EXPECT_TRUE(record->vibrationIsActive);
    EXPECT_EQ(record->bestScore, 0);
  }
  // Loading alone must not create the key; the record comes into being with the first save.
  EXPECT_FALSE(store().HasKey("SavedData"));
  EXPECT_EQ(store().GetInt("GoldenCoinsAmount"), 0);
  EXPECT_EQ(store().GetString("Language"), "");
}

// Compares the exact text, so adding, renaming or reordering a member of the record shows up here.
TEST_F(SaveSystemTest, WrittenInDeclaredOrderWithoutWhitespace) {
  SaveSystem* system = OpenScene();
  // Owned weapons are plain names: the first has no template in this test and is still written.
  // The equipped weapon is an object and is written as its name.
  SaveSystem::saveData.weapons = {"LightSword_Common_1", "Katana_Rare_1"};
  SaveSystem::saveData.equippedWeapon = sword;
  SaveSystem::saveData.musicIsActive = false;
  system->Save();
  EXPECT_EQ(store().GetString("SavedData"),
            R"({"weapons":["LightSword_Common_1","Katana_Rare_1"],"equippedWeapon":"Katana_Rare_1",)"
            R"("firstLaunch":true,"bloodIsActivce":true,"musicIsActive":false,"soundsIsActive":true,)"
            R"("visualEffectsIsActive":true,"reduceMotion":false,"vibrationIsActive":true,"bestScore":0})");
}

TEST_F(SaveSystemTest, PrivateCopiesAreSnapshotsOfTheStore) {
  SaveSystem* system = OpenScene();
  Save before;
  system->Load(before);
  SaveSystem::saveData.musicIsActive = false;
  // Save takes its values from the shared record, so the change made there reaches the store while
  // `before` plays no part.
  SaveSystem::Instance()->Save();
  Save after;
  system->Load(after);
  EXPECT_TRUE(before.musicIsActive) << "a copy loaded earlier keeps its value";
  EXPECT_FALSE(after.musicIsActive);
}

TEST_F(SaveSystemTest, ReadingOverwritesMemberByMember) {
  // "coins" is no member of the record and is passed over without spoiling the rest.
  store().SetString("SavedData", R"({"weapons":["A"],"soundsIsActive":false,"coins":12})");
  // Differs from the default of true, so it shows that a member missing from the text is left
  // alone and not reset.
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

TEST_F(SaveSystemTest, RecordsWrittenBeforeTheLaterSwitchesLoadWithTheirDefaults) {
  const struct {
    const char* stored;
    bool music, reduceMotion, vibration;
  } cases[] = {
      // The first record's members only, as the earliest builds wrote it.
      {R"({"weapons":[],"equippedWeapon":null,"firstLaunch":false,"bloodIsActivce":true,"musicIsActive":false,)"
       R"("soundsIsActive":true,"visualEffectsIsActive":true})",
       false, false, true},
      {R"({"firstLaunch":false,"musicIsActive":true,"reduceMotion":true})", true, true, true},
      {R"({"firstLaunch":false,"reduceMotion":false,"vibrationIsActive":false})", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    store().SetString("SavedData", c.stored);
    // Without the reset, a member missing from this text could still hold what the previous case
    // loaded.
    SaveSystem::saveData = Save{};
    OpenScene();
    Save copy;
    SaveSystem::Instance()->Load(copy);
    for (const Save* record : {&copy, &SaveSystem::saveData}) {
      EXPECT_FALSE(record->firstLaunch);
      EXPECT_EQ(record->musicIsActive, c.music);
      EXPECT_EQ(record->reduceMotion, c.reduceMotion);
      EXPECT_EQ(record->vibrationIsActive, c.vibration);
    }
  }
}

// The device's preference counts only while no record is stored. Once there is one it decides,
// even if it lacks the switch: the fourth case stays false on a device that reduces motion.
TEST_F(SaveSystemTest, ADeviceThatPrefersReducedMotionSwitchesItOnForANewSaveOnly) {
  const struct {
    const char* stored;  // null: no record yet
    bool deviceReduces, reduceMotion;
  } cases[] = {
      {nullptr, true, true},
      {nullptr, false, false},
      {R"({"firstLaunch":false,"reduceMotion":false})", true, false},
      {R"({"firstLaunch":false})", true, false},  // a record from before the switch
      {R"({"firstLaunch":false,"reduceMotion":true})", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no record");
    // Set before the scene opens, since the preference is applied as the record loads.
    engine::DeviceMotion::Install(world.engine(), c.deviceReduces);
    if (c.stored)
      store().SetString("SavedData", c.stored);
    else
      store().DeleteKey("SavedData");
    SaveSystem::saveData = Save{};
    OpenScene();
    Save copy;
    SaveSystem::Instance()->Load(copy);
    EXPECT_EQ(SaveSystem::saveData.reduceMotion, c.reduceMotion);
    // A private copy gets the same answer, even in the cases where the store held no record.
    EXPECT_EQ(copy.reduceMotion, c.reduceMotion);
  }
}

TEST_F(SaveSystemTest, TheBestScoreLoadsFromOlderAndNewerRecords) {
  struct Case {
    const char* name;
    std::string stored;
    int best;
    // False in every case, against a default of true, so it proves that the rest of the record was
    // read even where the best score was unusable.
    bool music;
  };
  // The last number is above the int maximum of 2147483647 and must load as 0, not as a wrapped
  // value. Text in place of a number gives 0 too.
  const Case cases[] = {
      {"a record written before the best was kept",
       R"({"weapons":["A"],"equippedWeapon":null,"firstLaunch":false,"bloodIsActivce":true,)"
       R"("musicIsActive":false,"soundsIsActive":true,"visualEffectsIsActive":true})",
       0, false},
      {"an export with the best", R"({"weapons":["A"],"musicIsActive":false,"bestScore":4200})", 4200, false},
      {"a best that is not a whole number", R"({"musicIsActive":false,"bestScore":"lots"})", 0, false},
      {"a best beyond an int", R"({"musicIsActive":false,"bestScore":99999999999})", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the 4200 of the second case, which the later ones must not inherit.
    SaveSystem::saveData = Save{};
    store().SetString("SavedData", c.stored);
    OpenScene();
    Save copy;
    SaveSystem::Instance()->Load(copy);
    for (const Save* record : {&copy, &SaveSystem::saveData}) {
      EXPECT_EQ(record->bestScore, c.best);
      EXPECT_EQ(record->musicIsActive, c.music) << "the other fields load beside it";
    }
  }
}

TEST_F(SaveSystemTest, EquippedWeaponComesBackAsTheSameTemplateOrNone) {
  SaveSystem* system = OpenScene();
  SaveSystem::saveData.equippedWeapon = sword;
  system->Save();
  // Drops the pointer, so only the name in the store can bring the weapon back.
  SaveSystem::saveData = Save{};
  OpenScene();
  EXPECT_EQ(SaveSystem::saveData.equippedWeapon.get(), sword);

  store().SetString("SavedData", R"({"equippedWeapon":"NoSuchWeapon"})");
  Save copy;
  // Starts with a weapon on purpose: a name that cannot be resolved has to clear the field, unlike
  // a missing member, which would leave it.
  copy.equippedWeapon = sword;
  SaveSystem::Instance()->Load(copy);
  EXPECT_FALSE(copy.equippedWeapon) << "an unknown name loads as none";
}

TEST_F(SaveSystemTest, TextThatIsNotJsonLeavesTheRecordAndIsSetAside) {
  store().SetString("SavedData", "{\"weapons\":[\"A\"");
  // A value other than the default shows that the failed read neither changed nor reset the shared
  // record.
  SaveSystem::saveData.musicIsActive = false;
  OpenScene();
  EXPECT_FALSE(SaveSystem::saveData.musicIsActive);
  EXPECT_TRUE(SaveSystem::saveData.weapons.empty());
  EXPECT_EQ(world.log().Count("the saved record"), 2) << "what was wrong, and where it went";
  EXPECT_FALSE(store().HasKey("SavedData"));
}

TEST_F(SaveSystemTest, ARecordTheJsonReaderRejectsIsCopiedAsideAndTheGameStartsWithANewOne) {
  // The first and last are well-formed, but 1e999 does not fit a double and the reader refuses it.
  // The middle one breaks off after a comma.
  const std::string damaged[] = {
      R"({"weapons":["A"],"musicIsActive":false,"firstLaunch":1e999})",
      R"({"weapons":["A"],"musicIsActive":false,)",
      "[1e999]",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    SaveSystem::saveData = Save{};
    // A folder for each text, so exactly one set-aside copy is expected in it.
    const engine::testing::TempDir dataDir;
    const std::string prefsPath = dataDir / engine::FilePreferencesStore::kFileName;
    // The file itself is valid JSON, as the damaged text is only a string inside it. That is why
    // the gold and the language can survive.
    nlohmann::json file = {{"SavedData", text}, {"GoldenCoinsAmount", 120}, {"Language", "ru_RU"}};
    engine::testing::WriteFile(prefsPath, file.dump());
    engine::Preferences::Install(world.engine(),
                                 std::make_unique<engine::FilePreferencesStore>(dataDir.path()));
    // The count below is for this text alone.
    world.log().ClearCapture();

    OpenScene();
    // "A" and the switched-off music stand before the damage in the first two texts, yet neither
    // is taken over: a record loads whole or not at all.
    EXPECT_TRUE(SaveSystem::saveData.weapons.empty());
    EXPECT_TRUE(SaveSystem::saveData.musicIsActive);
    EXPECT_TRUE(SaveSystem::saveData.firstLaunch);
    EXPECT_EQ(world.log().Count("the saved record"), 2) << "what was wrong, and where it went";

    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
      if (entry.path().filename().string().rfind("SavedData.damaged-", 0) == 0) copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(engine::testing::ReadFile(copies[0]), text);

    // The gold and the language stay, on disk too; only the damaged record is gone.
    const nlohmann::json after = nlohmann::json::parse(engine::testing::ReadFile(prefsPath));
    EXPECT_FALSE(after.contains("SavedData"));
    EXPECT_EQ(after["GoldenCoinsAmount"], 120);
    EXPECT_EQ(after["Language"], "ru_RU");

    // The next scene reads no damaged text again; the first save writes a sound record.
    OpenScene();
    // Still the same two messages, because the key was removed when the text was set aside.
    EXPECT_EQ(world.log().Count("the saved record"), 2);
    SaveSystem::Instance()->Save();
    Save reloaded;
    SaveSystem::Instance()->Load(reloaded);
    EXPECT_TRUE(reloaded.firstLaunch);
    EXPECT_EQ(store().GetInt("GoldenCoinsAmount"), 120);
  }
  // The last file store points into a TempDir whose scope has ended, so a memory store takes its
  // place before the world is torn down.
  engine::Preferences::Install(world.engine(), std::make_unique<engine::MemoryPreferencesStore>());
}

TEST_F(SaveSystemTest, PrivateCopiesOfADamagedRecordKeepTheirValues) {
  store().SetString("SavedData", R"({"soundsIsActive":false,"x":1e999})");
  store().SetInt("GoldenCoinsAmount", 3);
  SaveSystem* system = OpenScene();
  EXPECT_TRUE(SaveSystem::saveData.soundsIsActive);
  EXPECT_FALSE(store().HasKey("SavedData"));
  EXPECT_EQ(store().GetInt("GoldenCoinsAmount"), 3);

  // Written after the scene has opened, so this time the private Load is the first to meet the
  // damage. It must set the text aside as well and leave the caller's record as it was.
  store().SetString("SavedData", R"({"weapons":[1e999]})");
  Save copy;
  copy.weapons = {"kept"};
  system->Load(copy);
  EXPECT_EQ(copy.weapons, std::vector<std::string>{"kept"});
  EXPECT_FALSE(store().HasKey("SavedData"));
}

TEST_F(SaveSystemTest, InstanceIsFoundAgainAfterASceneChange) {
  SaveSystem* first = OpenScene();
  EXPECT_EQ(SaveSystem::Instance(), first);
  SaveSystem* second = OpenScene();
  EXPECT_EQ(SaveSystem::Instance(), second);
  // A scene without a SaveSystem leaves no instance, so Instance() gives null there and not the
  // object of the earlier scene.
  world.Build([](engine::Engine&) {});
  EXPECT_EQ(SaveSystem::Instance(), nullptr);
}

}  // namespace
