#include "persistence/save_transfer.h"

#include <gtest/gtest.h>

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
    world.engine().CreateTemplate("Katana_Rare_1");
    world.engine().RegisterScene("Menu", [this](engine::Engine& e) {
      ++menuBuilds;
      e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
    });
    ASSERT_TRUE(world.engine().OpenScene("Menu"));
  }

  // A player with a bought weapon, gold and a language, as the game stores them.
  void Play() {
    SaveSystem::saveData.weapons = {"LightSword_Common_1", "Katana_Rare_1"};
    SaveSystem::saveData.equippedWeapon = world.engine().templateStore().rootObjects().front();
    SaveSystem::saveData.musicIsActive = false;
    SaveSystem::Instance()->Save();
    GoldenCoinsCounter::goldenCoinsAmount = 4321;
    store->SetInt("GoldenCoinsAmount", 4321);
    store->SetString("Language", "ru_RU");
    store->Flush();
  }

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

  for (const std::string& text : {exported.code, storage->exports()[0].fileText}) {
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
  const std::string code = SaveTransfer::Export(world.engine()).code;  // a first run: nothing stored
  Play();
  ASSERT_EQ(SaveTransfer::ImportText(world.engine(), code).outcome, SaveTransferOutcome::Imported);
  EXPECT_EQ(Stored(), "-|-1|-");
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
  EXPECT_TRUE(SaveSystem::saveData.weapons.empty());
}

TEST_F(SaveTransferTest, AnythingRefusedChangesNothingAndSaysSo) {
  Play();
  std::string code = SaveTransfer::Export(world.engine()).code;
  code[code.size() / 2] = code[code.size() / 2] == 'x' ? 'y' : 'x';
  auto file = [](const std::string& values) { return R"({"steelwave-save":1,"preferences":)" + values + "}"; };
  struct Case {
    std::string text;
    SaveTransferOutcome outcome;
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
      {"  ", SaveTransferOutcome::NothingGiven},
  };
  const std::string before = Stored();
  const int flushes = store->FlushCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    world.log().ClearCapture();
    const SaveTransferResult result = SaveTransfer::ImportText(world.engine(), c.text);
    EXPECT_EQ(result.outcome, c.outcome);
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

TEST_F(SaveTransferTest, ImportAsksThePlatformAndReportsAtTheEndOfTheFrame) {
  Play();
  storage->nextImport(SaveTransfer::Export(world.engine()).code);
  store->SetInt("GoldenCoinsAmount", 1);
  GoldenCoinsCounter::goldenCoinsAmount = 1;
  SaveTransferOutcome outcome = SaveTransferOutcome::NothingGiven;
  bool heard = false;
  SaveTransfer::Import(world.engine(), [&](const SaveTransferResult& result) {
    heard = true;
    outcome = result.outcome;
  });
  EXPECT_FALSE(heard);
  world.Step();
  ASSERT_TRUE(heard);
  EXPECT_EQ(outcome, SaveTransferOutcome::Imported);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 4321);
}

TEST_F(SaveTransferTest, TheSaveIsPersistentOnceThePlatformGrantsIt) {
  EXPECT_FALSE(SaveTransfer::SaveIsPersistent(world.engine()));
  engine::SaveStorage::Of(world.engine()).RequestPersistence(world.engine());
  EXPECT_TRUE(SaveTransfer::SaveIsPersistent(world.engine()));
}

}  // namespace
