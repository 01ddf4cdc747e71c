// The settings panel's save rows in the real main menu: the buttons export and import through
// the platform's save storage and the lines say what happened; a screenshot of the open panel
// under a private display (set STEELWAVE_SCREENSHOT_DIR to keep it).

#include <gtest/gtest.h>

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
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace {

class SaveRowsTest : public ::testing::Test {
 protected:
  // The main menu of a player who has played: gold and a language stored.
  void Open(bool window) {
    engine::Engine& e = world.engine();
    if (window) {
      engine::DesktopShellOptions options;
      options.vsync = false;
      options.fixedFrameTime = 0.02f;
      shell = std::make_unique<engine::DesktopShell>(e, options);
      if (!shell->Open()) GTEST_SKIP() << "no GL 3.3 context on this display";
    } else {
      e.AddSystem<engine::RenderSystem>(engine::Screen{1280, 720});
    }
    content::game::AddGameSystems(e, std::make_unique<engine::NullAudioDevice>());
    auto platform = std::make_unique<engine::MemorySaveStorage>();
    storage = platform.get();
    engine::SaveStorage::Install(e, std::move(platform));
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
    SettingsTogglesHandler* settings = e.FindObjectOfType<SettingsTogglesHandler>(true);
    ASSERT_NE(settings, nullptr);
    settings->gameObject()->SetActive(true);
    Frames(2);
    panel = e.FindObjectOfType<SaveTransferPanel>();
    ASSERT_NE(panel, nullptr);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (shell)
        ASSERT_TRUE(shell->Frame());
      else
        world.Step();
    }
  }
  void Click(const char* button) {
    engine::GameObject* o = world.engine().Find(button);
    ASSERT_NE(o, nullptr) << button;
    o->GetComponent<engine::ui::Button>()->onClick().Invoke(world.log());
    Frames(1);
  }
  std::string Message() { return panel->messageLabel->text(); }

  GameWorld world;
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
  EXPECT_EQ(Message(), "Save exported: memory (1)");
  const std::string code = storage->exports()[0].code;

  std::string damaged = code;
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

  engine::Preferences::Of(world.engine()).SetInt("GoldenCoinsAmount", 3);
  GoldenCoinsCounter::goldenCoinsAmount = 3;
  storage->nextImport(code);
  Click("ImportSaveButton");
  Frames(2);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 640);
  EXPECT_EQ(SaveSystem::saveData.weapons, std::vector<std::string>{"Katana_Rare_1"});
  EXPECT_EQ(world.engine().activeSceneName(), "MainMenu");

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
  Frames(90);
  engine::Engine& e = world.engine();
  auto* settings = e.FindObjectOfType<SettingsTogglesHandler>(true);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->gameObject()->activeInHierarchy());
  panel = e.FindObjectOfType<SaveTransferPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Message(), "Save loaded.");

  ASSERT_TRUE(e.OpenScene("MainMenu"));
  Frames(90);
  settings = e.FindObjectOfType<SettingsTogglesHandler>(true);
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->gameObject()->activeInHierarchy());
  ShowSettings();
  EXPECT_EQ(Message(), "");
}

TEST_F(SaveRowsTest, TheOpenSettingsPanelAsItLooks) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  Open(true);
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
}

}  // namespace
