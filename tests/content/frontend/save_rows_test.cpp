// The settings panel's save rows in the real main menu: the buttons export and import through
// the platform's save storage and the lines say what happened; a screenshot of the open panel
// under a private display (set STEELWAVE_SCREENSHOT_DIR to keep it).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/game/game_content.h"
#include "content/game/game_systems.h"
#include "content/frontend/menu_scenes.h"
#include "enemies/golden_coins_counter.h"
#include "engine/audio/null_audio_device.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/render/render_system.h"
#include "engine/services/save_storage.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "frontend/settings_toggles_handler.h"
#include "persistence/save_system.h"
#include "persistence/save_transfer_panel.h"
#include "support/game_world.h"
#include "engine/store/temp_dir.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace {

// Opens the real main menu over an in-memory or folder save storage and checks what the save rows
// say and what they change. Open adds the systems, stores a player's preferences, loads the scene
// and leaves panel pointing at the live SaveTransferPanel. The tests then hand the storage a save,
// press buttons through Click, and read the labels, the stored preferences and the gold in memory.
// A confirmed import reopens the scene, so panel has to be found again before it is read
// afterwards. The same fixture runs headless or in a window, and Frames picks how to advance.
class SaveRowsTest : public ::testing::Test {
 protected:
  // The main menu of a player who has played: gold and a language stored.
  void Open(bool window, glm::ivec2 size = {1280, 720}) {
    engine::Engine& e = world.engine();
    if (window) {
      engine::DesktopShellOptions options;
      options.width = size.x;
      options.height = size.y;
      options.vsync = false;
      // Each frame counts as 0.02 s however long it takes to draw, so a wait of 30 frames is 0.6 s
      // of game time on any machine.
      options.fixedFrameTime = 0.02f;
      shell = std::make_unique<engine::DesktopShell>(e, options);
      if (!shell->Open()) GTEST_SKIP() << "no GL 3.3 context on this display";
    } else {
      // Without a window the size argument is not used: the screen is 1280 x 720.
      e.AddSystem<engine::RenderSystem>(engine::Screen{1280, 720});
    }
    content::game::AddGameSystems(e, std::make_unique<engine::NullAudioDevice>());
    auto platform = std::make_unique<engine::MemorySaveStorage>();
    // The plain pointer is taken before ownership moves into the engine, so the tests can still
    // read exports() and set nextImport().
    storage = platform.get();
    engine::SaveStorage::Install(e, std::move(platform));
    // Stored before the content is built and the scene opened, so the menu starts from this
    // player's values: 640 gold, English and one weapon.
    engine::PreferencesStore& store = engine::Preferences::Of(e);
    store.SetInt("GoldenCoinsAmount", 640);
    store.SetString("Language", "en_US");
    store.SetString("SavedData", R"({"weapons":["Katana_Rare_1"],"firstLaunch":false})");
    std::string error;
    content = content::game::BuildGameContent(e, std::string(STEELWAVE_SOURCE_DIR) + "/assets", error);
    ASSERT_TRUE(content) << error;
    content::menus::RegisterMenuScenes(e, content);
    ASSERT_TRUE(e.OpenScene("MainMenu"));
    Frames(5);
    ShowSettings();
  }
  // The settings panel opened, as its button does.
  void ShowSettings() {
    engine::Engine& e = world.engine();
    // The true also finds inactive objects, which is needed because the menu starts with this
    // panel closed.
    SettingsTogglesHandler* settings = e.FindObjectOfType<SettingsTogglesHandler>(true);
    ASSERT_NE(settings, nullptr);
    settings->gameObject()->SetActive(true);
    Frames(2);
    // Searched for without inactive objects, so it is found only once the settings object above
    // has been switched on.
    panel = e.FindObjectOfType<SaveTransferPanel>();
    ASSERT_NE(panel, nullptr);
  }
  // Advances by whole window frames when a shell exists, otherwise by world steps. A window frame
  // that fails ends the loop at once.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (shell)
        ASSERT_TRUE(shell->Frame());
      else
        world.Step();
    }
  }
  // Invokes the button's event directly, with no pointer or hit test, then runs one frame so the
  // panel can act on it. A confirmed load needs further frames before its result is read.
  void Click(const char* button) {
    engine::GameObject* o = world.engine().Find(button);
    ASSERT_NE(o, nullptr) << button;
    o->GetComponent<engine::ui::Button>()->onClick().Invoke(world.log());
    Frames(1);
  }
  std::string Message() { return panel->messageLabel->text(); }

  GameWorld world;
  // Null in headless runs. Declared after world, so it is destroyed first, while the engine it was
  // built on still exists.
  std::unique_ptr<engine::DesktopShell> shell;
  std::shared_ptr<const content::game::GameContent> content;
  engine::MemorySaveStorage* storage = nullptr;
  SaveTransferPanel* panel = nullptr;
};

TEST_F(SaveRowsTest, TheButtonsExportAndImportAndTheLinesSaySo) {
  Open(false);
  EXPECT_EQ(panel->persistenceLabel->text(), SaveTransferPanel::Text(SaveTransferPanel::kBestEffort, true));
  EXPECT_EQ(panel->exportCaption->text(), "Export save");
  Click("ExportSaveButton");
  ASSERT_EQ(storage->exports().size(), 1u);
  EXPECT_EQ(Message(), "Saved to your downloads as memory (1)");
  const std::string code = storage->exports()[0].code;

  std::string damaged = code;
  // Swaps one character for one that is sure to differ: a Q becomes R, anything else becomes Q.
  // The length stays the same, so only the content is wrong.
  damaged[10] = damaged[10] == 'Q' ? 'R' : 'Q';
  storage->nextImport(damaged);
  Click("ImportSaveButton");
  EXPECT_EQ(Message(), "The save is damaged. Nothing was changed.");
  EXPECT_EQ(engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"), 640);
  // A switch of language shows the rows and the last message in Russian at once.
  engine::Preferences::Of(world.engine()).SetString("Language", "ru_RU");
  Frames(1);
  EXPECT_EQ(Message(), "Сохранение повреждено. Ничего не изменено.");
  EXPECT_EQ(panel->importCaption->text(), "Импорт");
  engine::Preferences::Of(world.engine()).SetString("Language", "en_US");

  // Both the stored gold and the counter in memory are set to 3, so a later 640 can only have come
  // from the imported save.
  engine::Preferences::Of(world.engine()).SetInt("GoldenCoinsAmount", 3);
  GoldenCoinsCounter::goldenCoinsAmount = 3;
  storage->nextImport(code);
  Click("ImportSaveButton");
  // The code the player gave is shown with the question first; nothing changes until confirmed.
  EXPECT_TRUE(panel->confirming());
  ASSERT_EQ(panel->choices().size(), 1u);
  EXPECT_EQ(panel->choices()[0].name, "The save code you pasted");
  EXPECT_EQ(panel->choices()[0].gold, 640);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 3);
  Click("LoadButton");
  Frames(2);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 640);
  EXPECT_EQ(SaveSystem::saveData.weapons, std::vector<std::string>{"Katana_Rare_1"});
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");

  // Once persistence is granted the line changes from the best-effort text checked at the start.
  // ShowSettings is needed first, because the import replaced the panel.
  engine::SaveStorage::Of(world.engine()).RequestPersistence(world.engine());
  ShowSettings();
  EXPECT_EQ(panel->persistenceLabel->text(), "Your save is kept on this device for good.");
}

// The import reopens the scene, so the panel that asked is gone: the new menu opens on the settings
// panel and says how it went, once.
TEST_F(SaveRowsTest, AnImportTakenReopensTheMenuOnTheSettingsPanelSayingSo) {
  Open(false);
  Click("ExportSaveButton");
  ASSERT_EQ(storage->exports().size(), 1u);
  storage->nextImport(storage->exports()[0].code);
  Click("ImportSaveButton");
  Click("LoadButton");
  // No ShowSettings here: the reopened menu has to open the settings panel by itself.
  Frames(90);
  engine::Engine& e = world.engine();
  auto* settings = e.FindObjectOfType<SettingsTogglesHandler>(true);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
  panel = e.FindObjectOfType<SaveTransferPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Message(), "Save loaded.");

  // Opening the menu a second time, without an import, shows that the message was used up: the
  // panel stays closed and its line is empty.
  ASSERT_TRUE(e.OpenScene("MainMenu"));
  Frames(90);
  settings = e.FindObjectOfType<SettingsTogglesHandler>(true);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->gameObject()->activeInHierarchy());
  ShowSettings();
  EXPECT_EQ(Message(), "");
}

// Saves kept in a folder: the import lists them for the player to pick from.
class SaveListTest : public SaveRowsTest {
 protected:
  // Writes a save file into the exports subfolder and backdates it by age, since the list orders
  // by file time. The weapons text sits in JSON that is itself a string inside JSON, so its quotes
  // are escaped twice: the default is \"Katana_Rare_1\" in the file and "Katana_Rare_1" once the
  // outer JSON is read.
  void Keep(const std::string& name, int gold, std::chrono::hours age, const std::string& weapons = "\\\"Katana_Rare_1\\\"") {
    const std::string text = R"({"steelwave-save":1,"preferences":{"GoldenCoinsAmount":)" + std::to_string(gold) +
                             R"(,"Language":"en_US","SavedData":"{\"weapons\":[)" + weapons + R"(]}"}})";
    const std::filesystem::path path = std::filesystem::path(folder.path()) / "exports" / name;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement. The time must be set after that,
    // as a later write would make the file new again.
    std::ofstream(path) << text;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
  }
  // Replaces the memory storage that Open installed, so tests calling this reach their saves
  // through the panel and not through storage. It is given the root folder, while Keep writes to
  // exports beneath it.
  void UseFolder() {
    engine::SaveStorage::Install(world.engine(), std::make_unique<engine::FolderSaveStorage>(folder.path()));
  }
  bool ChooserShown() { return panel->chooser && panel->chooser->activeInHierarchy(); }
  // Reads the stored preference, not the counter in memory, which is checked separately.
  int Gold() { return engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"); }

  engine::testing::TempDir folder;
};

TEST_F(SaveListTest, TheImportListsTheSavesNewestFirstAndAsksBeforeReplacing) {
  Open(false);
  // The ages are 300 days, 1, 5 and 2 hours, so newest first matches neither the order of writing
  // nor the order of names.
  Keep("steelwave-save-old.json", 111, std::chrono::hours(24 * 300));
  Keep("newest.json", 222, std::chrono::hours(1));
  Keep("middle.json", 333, std::chrono::hours(5));
  // The weapon name Spoon makes this save one that cannot be loaded. It is still listed, second by
  // age.
  Keep("foreign.json", 444, std::chrono::hours(2), "\\\"Spoon\\\"");
  UseFolder();
  Click("ImportSaveButton");
  ASSERT_TRUE(ChooserShown());
  ASSERT_EQ(panel->choices().size(), 4u);
  EXPECT_EQ(panel->chosen(), 0);
  // Four fit on one page: no paging buttons.
  for (const auto& caption : {panel->newerCaption, panel->olderCaption})
    EXPECT_FALSE(caption->gameObject()->transform()->parent()->gameObject()->activeInHierarchy());
  const char* order[] = {"newest.json", "foreign.json", "middle.json", "steelwave-save-old.json"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panel->choices()[std::size_t(i)].name, order[i]);
  EXPECT_NE(panel->choiceLabels[0]->text().find("gold 222"), std::string::npos) << panel->choiceLabels[0]->text();
  EXPECT_NE(panel->choiceLabels[0]->text().find("weapons 1: Katana_Rare_1"), std::string::npos);
  EXPECT_NE(panel->choiceLabels[1]->text().find("cannot be loaded"), std::string::npos);

  // The old file copied in is there to pick; loading asks first and changes nothing until confirmed.
  Click("Save3");
  EXPECT_EQ(panel->chosen(), 3);
  Click("LoadButton");
  EXPECT_TRUE(panel->confirming());
  EXPECT_EQ(panel->chooserHeading->text(), "Replace your progress with this save?");
  EXPECT_EQ(Gold(), 640);
  // Cancelling the question goes back to the list with the choice kept: the next two clicks ask
  // again and then confirm, and 111 gold arrives without picking Save3 anew.
  Click("CancelButton");
  EXPECT_FALSE(panel->confirming());
  EXPECT_TRUE(ChooserShown());
  Click("LoadButton");
  Click("LoadButton");
  Frames(2);
  EXPECT_EQ(Gold(), 111);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 111);

  // A save that would not load is refused whole without asking, and cancelling the list changes
  // nothing.
  ShowSettings();
  Click("ImportSaveButton");
  // Save1 is foreign.json, so a single press of Load closes the list with a message and no
  // question.
  Click("Save1");
  Click("LoadButton");
  EXPECT_FALSE(ChooserShown());
  EXPECT_EQ(Message(), "The save is damaged. Nothing was changed.");
  EXPECT_EQ(Gold(), 111);
  Click("ImportSaveButton");
  Click("CancelButton");
  EXPECT_FALSE(ChooserShown());
  EXPECT_EQ(Gold(), 111);
}

// Where the platform asks the player (the browser's file picker, a pasted code), the save given is
// offered alone with the question; cancelled, nothing changes.
TEST_F(SaveRowsTest, AGivenSaveIsOfferedWithTheQuestionAndCancellingChangesNothing) {
  Open(false);
  Click("ExportSaveButton");
  ASSERT_EQ(storage->exports().size(), 1u);
  // The export holds 640 gold, so a stored 9 at the end proves that the save was not applied.
  engine::Preferences::Of(world.engine()).SetInt("GoldenCoinsAmount", 9);
  // Gives the file's text where the first test gave the code. The panel tells them apart and names
  // the choice accordingly.
  storage->nextImport(storage->exports()[0].fileText);
  Click("ImportSaveButton");
  ASSERT_TRUE(panel->confirming());
  EXPECT_EQ(panel->choices()[0].name, "The save file you picked");
  EXPECT_EQ(panel->chooserHeading->text(), "Replace your progress with this save?");
  Click("CancelButton");
  // With a single given save there is no list to go back to, so cancelling closes the chooser
  // altogether.
  EXPECT_FALSE(panel->chooser->activeInHierarchy());
  Frames(2);
  EXPECT_EQ(engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"), 9);
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");
}

class SaveListLookTest : public SaveListTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(SaveListLookTest, TheListAsItLooks) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  const glm::ivec2 size = GetParam();
  Open(true, size);
  // Five saves, one more than the list test shows to fit on a page, with long names, three
  // weapons, no weapons and a refused save among them.
  Keep("steelwave-save-20270104-185600-1.json", 4321, std::chrono::hours(1),
       "\\\"Katana_Rare_1\\\",\\\"LightSword_Common_1\\\",\\\"Daggers_Epic_1\\\"");
  Keep("steelwave-save-20261220-101500-1.json", 120, std::chrono::hours(24 * 15));
  Keep("copied from my old phone.json", 88, std::chrono::hours(24 * 200), "");
  Keep("damaged.json", 5, std::chrono::hours(24 * 2), "\\\"Spoon\\\"");
  Keep("steelwave-save-20250101-000000-1.json", 7, std::chrono::hours(24 * 700));
  UseFolder();
  Click("ImportSaveButton");
  Click("Save1");
  Frames(5);
  // The size is part of the name, as in settings_save_list_2400x1080, so the runs for the two
  // screens do not overwrite each other's pictures.
  const std::string name = "settings_save_list_" + std::to_string(size.x) + "x" + std::to_string(size.y);
  // This only asks for a picture; the next frame takes it, so one frame must run before the result
  // is checked.
  shell->CaptureNextFrame(testsupport::OutputPath(name + ".png"));
  Frames(1);
  EXPECT_TRUE(shell->lastScreenshotSaved());
  Click("LoadButton");
  Frames(2);
  shell->CaptureNextFrame(testsupport::OutputPath(name + "_confirm.png"));
  Frames(1);
  EXPECT_TRUE(shell->lastScreenshotSaved());
}

// A wide 20:9 screen and a 4:3 one, to see the layout at both shapes.
INSTANTIATE_TEST_SUITE_P(Screens, SaveListLookTest, ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1024, 768)));

TEST_F(SaveRowsTest, TheOpenSettingsPanelAsItLooks) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  Open(true);
  // Exporting first puts a message on the panel, so the pictures show that line filled.
  Click("ExportSaveButton");
  Frames(30);
  shell->CaptureNextFrame(testsupport::OutputPath("settings_save_rows.png"));
  Frames(1);
  EXPECT_TRUE(shell->lastScreenshotSaved());
  engine::Preferences::Of(world.engine()).SetString("Language", "ru_RU");
  Frames(2);
  shell->CaptureNextFrame(testsupport::OutputPath("settings_save_rows_ru.png"));
  Frames(1);
  EXPECT_TRUE(shell->lastScreenshotSaved());
  // A save given to the import is shown with the question before it replaces anything.
  engine::Preferences::Of(world.engine()).SetString("Language", "en_US");
  storage->nextImport(storage->exports()[0].code);
  Click("ImportSaveButton");
  Frames(10);
  EXPECT_TRUE(panel->confirming());
  shell->CaptureNextFrame(testsupport::OutputPath("settings_save_question.png"));
  Frames(1);
  EXPECT_TRUE(shell->lastScreenshotSaved());
}

}  // namespace
