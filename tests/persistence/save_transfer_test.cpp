#include "persistence/save_transfer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "armory/weapon_properties.h"
#include "enemies/golden_coins_counter.h"
#include "engine/services/save_storage.h"
#include "engine/store/memory_preferences_store.h"
#include "engine/store/preferences.h"
#include "engine/store/preferences_export.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace {

class SaveTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto memory = std::make_unique<engine::MemoryPreferencesStore>();
    store = memory.get();
    engine::Preferences::Install(world.engine(), std::move(memory));
    auto platform = std::make_unique<engine::MemorySaveStorage>();
    storage = platform.get();
    engine::SaveStorage::Install(world.engine(), std::move(platform));
    // The weapons the game has; an import names no other.
    for (const char* weapon : {"Katana_Rare_1", "LightSword_Common_1", "Daggers_Epic_2"})
      world.engine().CreateTemplate(weapon)->AddComponent<WeaponProperties>();
    world.engine().RegisterScene("Menu", [this](engine::Engine& e) {
      ++menuBuilds;
      e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
    });
    ASSERT_TRUE(world.engine().OpenScene("Menu"));
  }

  // A player with a bought weapon, gold and a language, as the game stores them.
  void Play() {
    SaveSystem::saveData.weapons = {"LightSword_Common_1", "Katana_Rare_1"};
    // The fixture creates a single template, so the first root object is Katana_Rare_1.
    SaveSystem::saveData.equippedWeapon = world.engine().templateStore().rootObjects().front();
    SaveSystem::saveData.musicIsActive = false;
    SaveSystem::Instance()->Save();
    // The amount lives in a static counter and in the store. Both are set to the same number, so a
    // test can tell whether an import restored each of them.
    GoldenCoinsCounter::goldenCoinsAmount = 4321;
    store->SetInt("GoldenCoinsAmount", 4321);
    store->SetString("Language", "ru_RU");
    store->Flush();
  }

  // Joins the three stored values into one string for comparing. The fallbacks "-" and -1 mark a
  // missing key, so an empty store reads "-|-1|-" and differs from one that holds 0 coins.
  std::string Stored() {
    return store->GetString("SavedData", "-") + "|" + std::to_string(store->GetInt("GoldenCoinsAmount", -1)) + "|" +
           store->GetString("Language", "-");
  }

  GameWorld world;
  engine::MemoryPreferencesStore* store = nullptr;
  engine::MemorySaveStorage* storage = nullptr;
  int menuBuilds = 0;
};

TEST_F(SaveTransferTest, ExportThenImportIntoAnEmptyStoreGivesEverythingBack) {
  Play();
  const std::string before = Stored();
  const SaveTransferResult exported = SaveTransfer::Export(world.engine());
  ASSERT_EQ(exported.outcome, SaveTransferOutcome::Exported);
  ASSERT_EQ(storage->exports().size(), 1u);
  EXPECT_EQ(storage->exports()[0].code, exported.code);
  EXPECT_FALSE(exported.where.empty());

  // The short code and the text of the exported file are two forms of the same save, and each must
  // restore it alone.
  for (const std::string& text : {exported.code, storage->exports()[0].fileText}) {
    // The store and both static values are wiped, so whatever is found afterwards came from the
    // import.
    store->DeleteAll();
    SaveSystem::saveData = Save{};
    GoldenCoinsCounter::goldenCoinsAmount = 0;
    const int builds = menuBuilds;
    const SaveTransferResult imported = SaveTransfer::ImportText(world.engine(), text);
    ASSERT_EQ(imported.outcome, SaveTransferOutcome::Imported) << imported.problem;
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 4321);
    EXPECT_EQ(SaveSystem::saveData.weapons, (std::vector<std::string>{"LightSword_Common_1", "Katana_Rare_1"}));
    ASSERT_TRUE(SaveSystem::saveData.equippedWeapon);
    EXPECT_EQ(SaveSystem::saveData.equippedWeapon->name(), "Katana_Rare_1");
    EXPECT_FALSE(SaveSystem::saveData.musicIsActive);
    // The scene opens again, so every reader of the saved settings takes the imported ones.
    world.Step();
    EXPECT_EQ(menuBuilds, builds + 1);
  }
}

TEST_F(SaveTransferTest, AnExportFromBeforeTheVibrationSwitchLoadsWithVibrationOn) {
  store->SetString("SavedData", R"({"weapons":["Katana_Rare_1"],"firstLaunch":false,"musicIsActive":false})");
  store->Flush();
  const std::string code = SaveTransfer::Export(world.engine()).code;
  SaveSystem::saveData = Save{};
  SaveSystem::saveData.vibrationIsActive = false;
  SaveSystem::Instance()->Save();
  SaveSystem::saveData = Save{};

  ASSERT_EQ(SaveTransfer::ImportText(world.engine(), code).outcome, SaveTransferOutcome::Imported);
  world.Step();
  EXPECT_EQ(SaveSystem::saveData.weapons, std::vector<std::string>{"Katana_Rare_1"});
  EXPECT_FALSE(SaveSystem::saveData.musicIsActive);
  EXPECT_TRUE(SaveSystem::saveData.vibrationIsActive) << "a member the export lacks keeps its default";
}

TEST_F(SaveTransferTest, AKeyTheExportLacksIsClearedOnImport) {
  // A player who has only gold yet: no saved record, no language.
  store->SetInt("GoldenCoinsAmount", 15);
  const std::string code = SaveTransfer::Export(world.engine()).code;
  Play();
  ASSERT_EQ(SaveTransfer::ImportText(world.engine(), code).outcome, SaveTransferOutcome::Imported);
  EXPECT_EQ(Stored(), "-|15|-");
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 15);
  EXPECT_TRUE(SaveSystem::saveData.weapons.empty());
}

TEST_F(SaveTransferTest, ASaveTheImportWouldRefuseIsNotExported) {
  struct Case {
    const char* name;
    std::function<void()> store;
  };
  const Case cases[] = {
      {"a first run: nothing stored", [] {}},
      {"a record too large to come back",
       [this] { store->SetString("SavedData", R"({"weapons":[],"notes":")" + std::string(80 * 1024, 'n') + "\"}"); }},
      {"a weapon the game does not have", [this] { store->SetString("SavedData", R"({"weapons":["Spoon"]})"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store->DeleteAll();
    c.store();
    world.log().ClearCapture();
    const SaveTransferResult result = SaveTransfer::Export(world.engine());
    EXPECT_EQ(result.outcome, SaveTransferOutcome::ExportRefused);
    EXPECT_TRUE(result.code.empty());
    EXPECT_TRUE(storage->exports().empty());
    EXPECT_EQ(world.log().Count("Save export refused: "), 1);
  }
}

TEST_F(SaveTransferTest, AnythingRefusedChangesNothingAndSaysSo) {
  Play();
  std::string code = SaveTransfer::Export(world.engine()).code;
  code[code.size() / 2] = code[code.size() / 2] == 'x' ? 'y' : 'x';
  auto file = [](const std::string& values) { return R"({"steelwave-save":1,"preferences":)" + values + "}"; };
  struct Case {
    std::string text;
    SaveTransferOutcome outcome;
    const char* why = "";
  };
  const Case cases[] = {
      {code, SaveTransferOutcome::Damaged},
      {"a message from a friend", SaveTransferOutcome::Foreign},
      {R"({"GoldenCoinsAmount":999999})", SaveTransferOutcome::Foreign},
      {file(R"({"GoldenCoinsAmount":-5})"), SaveTransferOutcome::Damaged},
      {file(R"({"GoldenCoinsAmount":"999"})"), SaveTransferOutcome::Damaged},
      {file(R"({"Language":"../../etc/passwd"})"), SaveTransferOutcome::Damaged},
      {file(R"({"SavedData":"{\"weapons\":[\"Katana_Rare_1\"]"})"), SaveTransferOutcome::Damaged},
      {file(R"({"SavedData":7})"), SaveTransferOutcome::Damaged},
      {file(R"({"GoldenCoinsAmount":1e300})"), SaveTransferOutcome::Damaged, "gold"},
      {file(R"({"GoldenCoinsAmount":1.5})"), SaveTransferOutcome::Damaged, "gold"},
      {file(R"({"GoldenCoinsAmount":2147483648})"), SaveTransferOutcome::Damaged, "gold"},
      {file(R"({"GoldenCoinsAmount":-1})"), SaveTransferOutcome::Damaged, "gold"},
      {file(R"({"SavedData":"{\"weapons\":[\"Spoon\"]}"})"), SaveTransferOutcome::Damaged, "does not have"},
      {file(R"({"SavedData":"{\"weapons\":5}"})"), SaveTransferOutcome::Damaged, "not a list"},
      {file(R"({"SavedData":"{\"weapons\":[\"Katana_Rare_1\",\"Katana_Rare_1\"]}"})"), SaveTransferOutcome::Damaged, "twice"},
      {file(R"({"SavedData":"{\"musicIsActive\":\"no\"}"})"), SaveTransferOutcome::Damaged, "musicIsActive"},
      {file(R"({"SavedData":"{\"equippedWeapon\":\"Spoon\"}"})"), SaveTransferOutcome::Damaged, "equipped"},
      {file(R"({"SavedData":")" + std::string(100, '[') + std::string(100, ']') + R"("})"), SaveTransferOutcome::Damaged, "not a JSON object"},
      {file(R"({"Coins":5,"Lang":"en_US"})"), SaveTransferOutcome::Damaged, "none of"},
      {file(R"({})"), SaveTransferOutcome::Damaged, "none of"},
      {"  ", SaveTransferOutcome::NothingGiven},
  };
  const std::string before = Stored();
  const int flushes = store->FlushCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    world.log().ClearCapture();
    const SaveTransferResult result = SaveTransfer::ImportText(world.engine(), c.text);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_NE(result.problem.find(c.why), std::string::npos) << result.problem;
    EXPECT_EQ(SaveTransfer::last().outcome, c.outcome);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 4321);
    EXPECT_EQ(SaveSystem::saveData.weapons.size(), 2u);
    if (c.outcome != SaveTransferOutcome::NothingGiven) {
      EXPECT_TRUE(world.log().Contains("nothing changed"));
    }
  }
  EXPECT_EQ(store->FlushCount(), flushes);
  world.Step();
  EXPECT_EQ(menuBuilds, 1);
}

// What older versions wrote (fewer members) and newer ones may write (more) loads; what the
// record lacks keeps its default.
TEST_F(SaveTransferTest, OlderAndNewerExportsLoad) {
  auto file = [](const std::string& values) { return R"({"steelwave-save":1,"preferences":)" + values + "}"; };
  struct Case {
    std::string text;
    int gold;
    std::vector<std::string> weapons;
    bool music;
  };
  const Case cases[] = {
      {file(R"({"GoldenCoinsAmount":2147483647})"), 2147483647, {}, true},
      {file(R"({"GoldenCoinsAmount":0,"SavedData":"{\"weapons\":[\"Katana_Rare_1\"]}"})"), 0, {"Katana_Rare_1"}, true},
      {file(R"({"GoldenCoinsAmount":7,"SavedData":"{\"weapons\":[],\"musicIsActive\":false,\"capes\":[1,2]}",)"
            R"("Language":"en_US","Achievements":{"first":true}})"),
       7, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Play();
    const SaveTransferResult result = SaveTransfer::ImportText(world.engine(), c.text);
    ASSERT_EQ(result.outcome, SaveTransferOutcome::Imported) << result.problem;
    EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, c.gold);
    EXPECT_EQ(SaveSystem::saveData.weapons, c.weapons);
    EXPECT_EQ(SaveSystem::saveData.musicIsActive, c.music);
    world.Step();
  }
}

TEST_F(SaveTransferTest, ImportAsksThePlatformAndReportsAtTheEndOfTheFrame) {
  Play();
  storage->nextImport(SaveTransfer::Export(world.engine()).code);
  // The amount is changed after the export, so 4321 can return only through the import.
  store->SetInt("GoldenCoinsAmount", 1);
  GoldenCoinsCounter::goldenCoinsAmount = 1;
  SaveTransferOutcome outcome = SaveTransferOutcome::NothingGiven;
  bool heard = false;
  // The callback writes to locals by reference, which holds because the step that runs it comes
  // before the end of the test.
  SaveTransfer::Import(world.engine(), [&](const SaveTransferResult& result) {
    heard = true;
    outcome = result.outcome;
  });
  // The callback must not run inside Import itself; the result arrives with the next step.
  EXPECT_FALSE(heard);
  world.Step();
  ASSERT_TRUE(heard);
  EXPECT_EQ(outcome, SaveTransferOutcome::Imported);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 4321);
}

TEST_F(SaveTransferTest, TheSaveIsPersistentOnceThePlatformGrantsIt) {
  EXPECT_FALSE(SaveTransfer::SaveIsPersistent(world.engine()));
  // The answer follows the platform's grant: false before the request and true straight after it,
  // with no step between.
  engine::SaveStorage::Of(world.engine()).RequestPersistence(world.engine());
  EXPECT_TRUE(SaveTransfer::SaveIsPersistent(world.engine()));
}

}  // namespace
