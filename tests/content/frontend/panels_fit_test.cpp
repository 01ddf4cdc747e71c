// Every menu panel holds its controls on every screen the game is made for: from a 4:3 tablet to a
// 21:9 phone at 1080 pixels high, and a phone's browser viewport. Headless: the layout is computed
// as the game shows it, and each panel's widget tree is walked for controls that leave it, cover
// each other or are smaller than a finger.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/store/temp_dir.h"
#include "content/hud/hud_widgets.h"
#include "engine/render/render_system.h"
#include "engine/services/haptics.h"
#include "engine/services/local_advertising.h"
#include "engine/services/local_game_services.h"
#include "engine/services/save_storage.h"
#include "engine/store/preferences.h"
#include "engine/ui/rich_text.h"
#include "frontend/launch_manager.h"
#include "frontend/main_menu.h"
#include "frontend/menues_animation_events_handler.h"
#include "frontend/settings_toggles_handler.h"
#include "localization/language_manager_wrapper.h"
#include "match/game_master.h"
#include "match/game_over_menu.h"
#include "match/pause_menu.h"
#include "match/tutorial_manager.h"
#include "menu_test_world.h"
#include "persistence/save.h"
#include "persistence/save_transfer_panel.h"
#include "support/panel_fit.h"

namespace {

struct Shape {
  int width;
  int height;
  // The least a control may measure on this screen, in its pixels: 64 at 1080 pixels high on a
  // desktop; 44 CSS pixels in a phone's browser (drawn here at one pixel per CSS pixel).
  float minTarget;
};

// The phone's viewport has to stay last: ExpectFitsEverywhere leaves the last shape set, and the
// settings test then measures its message line on that screen. It is also the strictest, as 44 of
// 390 pixels is about 11 percent of the height, against about 6 percent for 64 of 1080.
constexpr Shape kShapes[] = {{1440, 1080, 64.0f}, {1728, 1080, 64.0f}, {1920, 1080, 64.0f}, {2340, 1080, 64.0f},
                             {2400, 1080, 64.0f}, {2520, 1080, 64.0f}, {844, 390, 44.0f}};

std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Holds what the tests share: a world, a temporary folder for the files it writes, and the check
// that is repeated at every shape. A test opens a scene, then hands ExpectFitsEverywhere a
// function that brings its panel up. The folder is declared before the world, so it outlasts
// everything that may still write into it.
class PanelsFitTest : public ::testing::Test {
 protected:
  // The motor is installed from the callback that runs before the content is registered, so the
  // settings panel can find it when it is built and include its vibration row.
  PanelsFitTest()
      : w([](engine::Engine& e) { engine::Haptics::Install(e, std::make_unique<engine::RecordingVibrationMotor>()); }) {
  }

  void SetUp() override {
    ASSERT_TRUE(w.content);
    engine::Engine& e = w.engine();
    engine::LocalGameServices::Options services;
    services.leaderboardPath = (std::filesystem::path(folder.path()) / "board.json").string();
    auto local = std::make_unique<engine::LocalGameServices>(e, services);
    // Ownership moves to the engine on the next line; `games` merely observes. The launch-screen
    // test installs other services in their place and so leaves this pointer alone.
    games = local.get();
    engine::GameServices::Install(e, std::move(local));
    auto& ads = static_cast<engine::LocalAdvertising&>(
        engine::Advertising::Install(e, std::make_unique<engine::LocalAdvertising>(e)));
    ads.Initialize("test-game", true);
    // The tests compare titles and messages in English, so the language is fixed before a scene
    // opens.
    engine::Preferences::Of(e).SetString(kLanguageKey, "en_US");
  }

  void Screen(const Shape& s) {
    engine::RenderSystem::Of(w.engine())->screen(engine::Screen{s.width, s.height});
    // The frames let the layout take up the new size before anything is shown or measured.
    w.Run(2);
  }

  // The object at `path` below the active object `root`, or null.
  engine::GameObject* Find(const std::string& root, const std::string& path = "") {
    // Object matches on the name alone, so a panel that is not showing can be found here too.
    engine::GameObject* o = w.Object(root);
    if (!o || path.empty()) return o;
    engine::Transform* t = o->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }

  // Checks the panel at every shape; `show` brings it up (again) before each look.
  void ExpectFitsEverywhere(const std::string& what, const std::function<engine::GameObject*()>& show) {
    // The size is set first and the panel shown second, so `show` runs again at each shape and has
    // to cope with a panel that is already up. Faults are added without stopping, so one run lists
    // them for all the shapes; a missing panel ends this helper, though not the test that called
    // it.
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(what + " at " + Name(s));
      Screen(s);
      engine::GameObject* panel = show();
      ASSERT_NE(panel, nullptr) << what << " is not there";
      w.Run(2);
      for (const std::string& fault : testsupport::PanelFitFaults(*panel, s.minTarget))
        ADD_FAILURE() << what << " at " << Name(s) << ": " << fault;
    }
  }

  // Saves in the exports folder, enough that the list pages.
  void KeepSaves(int count) {
    const std::filesystem::path exports = std::filesystem::path(folder.path()) / "exports";
    std::filesystem::create_directories(exports);
    for (int i = 0; i < count; ++i) {
      const std::filesystem::path path = exports / ("steelwave-save-2026120" + std::to_string(i) + "-1.json");
      // The stream is a temporary, closed at the end of this statement. That matters, because
      // writing it out later would overwrite the file time set next.
      std::ofstream(path) << R"({"steelwave-save":1,"preferences":{"GoldenCoinsAmount":)" << 100 * i
                          << R"(,"Language":"en_US","SavedData":"{\"weapons\":[\"Katana_Rare_1\"]}"}})";
      // Back-dated by one hour more for each file: the first is an hour old, the sixth six hours.
      // The order by time is thus definite, and a save exported during the test is newer than all
      // of them.
      std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(i + 1));
    }
    engine::SaveStorage::Install(w.engine(), std::make_unique<engine::FolderSaveStorage>(folder.path()));
  }

  engine::testing::TempDir folder;
  menutest::MenuTestWorld w;
  engine::LocalGameServices* games = nullptr;
};

TEST_F(PanelsFitTest, TheSettingsCardWithItsSaveListAndQuestion) {
  KeepSaves(6);
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.Run(5);
  // Switches the panel on directly instead of through the menu's transition. Passing true finds
  // the handler while its panel is still hidden.
  auto settings = [&] {
    SettingsTogglesHandler* handler = w.engine().FindObjectOfType<SettingsTogglesHandler>(true);
    if (handler) handler->gameObject()->SetActive(true);
    return Find("SettingsPanel", "Safe/Card");
  };
  // This call also shows the panel, which the searches below need.
  ASSERT_NE(settings(), nullptr);
  ASSERT_NE(Find("SettingsPanel", "Safe/Card/Body/Rows/Vibration"), nullptr) << "a phone's panel, with vibration";
  SaveTransferPanel* rows = w.engine().FindObjectOfType<SaveTransferPanel>();
  ASSERT_NE(rows, nullptr);
  // The message line holds where the export went, in words and at a size a phone shows readably.
  rows->ExportSave();
  w.Run(1);
  // rfind with position 0 tests for a prefix. The message must name the exports folder by its
  // short name, without the full path on disk.
  const std::string message = rows->messageLabel->text();
  EXPECT_EQ(message.rfind("Saved to exports/ as steelwave-save-", 0), 0u) << message;
  EXPECT_EQ(message.find(folder.path()), std::string::npos) << message;
  // As the settings' own language buttons switch it.
  LanguageManagerWrapper* languages = w.engine().FindObjectOfType<LanguageManagerWrapper>(true);
  ASSERT_NE(languages, nullptr);
  for (const char* language : {"en_US", "ru_RU"}) {
    languages->SwitchLanguage(language);
    w.Run(1);
    // Proves that the switch took effect, so the measurements below really are of this language's
    // texts.
    ASSERT_EQ(hud::RectOf(Find("SettingsPanel", "Safe/Card/Header/Title"))->gameObject()->GetComponent<engine::ui::RichText>()->text(),
              language == std::string("en_US") ? "Settings" : "Настройки");
    ExpectFitsEverywhere(std::string("settings in ") + language, settings);
    // On the phone's screen, where the canvas is drawn smallest.
    const testsupport::ScreenBox line = testsupport::BoxOf(*hud::RectOf(rows->messageLabel->gameObject()));
    const float scale = line.size().y / hud::RectOf(rows->messageLabel->gameObject())->rect().height();
    EXPECT_GE(rows->messageLabel->fontSize() * scale, 12.0f) << "pixels of the message's letters on a phone";
  }
  languages->SwitchLanguage("en_US");

  // Repeated at every shape, so it acts only where needed: it opens the list if that is closed and
  // withdraws a question left standing.
  ExpectFitsEverywhere("the save list", [&]() -> engine::GameObject* {
    if (!rows->chooser->activeInHierarchy()) rows->ImportSave();
    if (rows->confirming()) rows->CancelChoice();
    return rows->chooser.get();
  });
  EXPECT_EQ(rows->choices().size(), 7u) << "the six kept and the one just exported";
  EXPECT_TRUE(rows->newerCaption->gameObject()->transform()->parent()->gameObject()->activeInHierarchy())
      << "seven saves page";
  // The question stays up from one shape to the next, so it is raised only when it is not there.
  ExpectFitsEverywhere("the question before an import", [&]() -> engine::GameObject* {
    if (!rows->confirming()) rows->LoadChosen();
    return rows->chooser.get();
  });
  EXPECT_TRUE(rows->confirming());
  EXPECT_FALSE(w.world.log().HasErrors());
}

TEST_F(PanelsFitTest, TheMainMenusLeaderboardAndNoNetworkCards) {
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.Run(5);
  // Asks the services directly, so the board opens whatever isOnline says.
  games->ShowLeaderboardUI("board");
  ExpectFitsEverywhere("the leaderboard", [&] { return Find("LeaderboardScreen", "Panel"); });

  // Sends ShowLeaderboard down its offline branch, the one that shows the card.
  LaunchManager::isOnline = false;
  MainMenu* menu = w.engine().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->ShowLeaderboard();
  ExpectFitsEverywhere("the no-network card", [&] { return Find("NoNetworkPanel", "Card"); });
}

TEST_F(PanelsFitTest, TheArmory) {
  ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
  w.Run(5);
  auto* panels = w.engine().FindObjectOfType<MenuesAnimationEventsHandler>();
  ASSERT_NE(panels, nullptr);
  // Sets the menu directly, which spares the test the transition's delay at every shape.
  ExpectFitsEverywhere("the armory", [&]() -> engine::GameObject* {
    if (!panels->armory->activeInHierarchy()) panels->SetMenu(MenuesAnimationEventsHandler::kArmory);
    return panels->armory.get();
  });
}

TEST_F(PanelsFitTest, TheLaunchScreensOfflineButtons) {
  // Replaces the services from SetUp with ones that refuse to sign in. This has to happen before
  // the scene opens, as the launch screen signs in by itself.
  auto failing = std::make_unique<engine::LocalGameServices>(w.engine(), [] {
    engine::LocalGameServices::Options o;
    o.failSignIn = true;
    return o;
  }());
  engine::GameServices::Install(w.engine(), std::move(failing));
  ASSERT_TRUE(w.engine().OpenScene("Launch"));
  w.Run(70);
  ASSERT_NE(w.Object("LaunchButton"), nullptr);
  ASSERT_TRUE(w.Object("LaunchButton")->activeInHierarchy()) << "the sign-in failed and the buttons show";
  ExpectFitsEverywhere("the launch screen", [&] { return w.Object("ReconnectButton")->transform()->parent()->gameObject(); });
}

TEST_F(PanelsFitTest, ThePauseScreenItsAttacksCardAndGameOver) {
  ASSERT_TRUE(w.engine().OpenScene("ArenaForest"));
  w.Run(10);
  ASSERT_NE(GameMaster::gm.get(), nullptr);
  PauseMenu* pause = w.engine().FindObjectOfType<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  pause->Pause();
  ExpectFitsEverywhere("the pause screen", [&] { return Find("PauseMenu", "PauseMenuUI"); });
  // The panel is checked by itself as well, because a control can lie within the whole screen and
  // still stick out of its panel.
  ExpectFitsEverywhere("the pause panel", [&] { return Find("PauseMenu", "PauseMenuUI/Panel"); });
  ExpectFitsEverywhere("the attacks card", [&] {
    // Shows the screen around the card before the card is measured.
    Find("PauseMenu", "PauseMenuUI/ComboHintScreen")->SetActive(true);
    return Find("PauseMenu", "PauseMenuUI/ComboHintScreen/ComboHint");
  });
  Find("PauseMenu", "PauseMenuUI/ComboHintScreen")->SetActive(false);
  pause->Resume();

  GameMaster::gm->coinsCounter = 3;  // a match that earned coins is offered to double them
  GameMaster::gm->GameOver();
  w.Run(3);
  GameOverMenu* menu = w.engine().FindObjectOfType<GameOverMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->doubleCoinsButton && menu->doubleCoinsButton->activeInHierarchy());
  ExpectFitsEverywhere("game over with Double coins", [&] { return Find("GameOverMenuUI", "Panel"); });
  auto height = [&] { return hud::RectOf(Find("GameOverMenuUI", "Panel"))->rect().height(); };
  // Both heights are read after a full round of shapes, so both belong to the last one and can be
  // compared.
  const float withVideo = height();
  menu->doubleCoinsButton->SetActive(false);
  ExpectFitsEverywhere("game over without Double coins", [&] { return Find("GameOverMenuUI", "Panel"); });
  // The panel closes up where the button was: by the button and one gap.
  EXPECT_NEAR(withVideo - height(), hud::RectOf(menu->doubleCoinsButton.get())->rect().height() + 16.0f, 0.5f);

  GameMaster::gm->ShowAdd("rewardedVideo");
  ExpectFitsEverywhere("the rewarded video", [&] { return Find("AdvertisingCard", "Panel"); });
  EXPECT_FALSE(w.world.log().HasErrors());
}

TEST_F(PanelsFitTest, TheTutorialsPauseCard) {
  ASSERT_TRUE(w.engine().OpenScene("Tutorial"));
  w.Run(10);
  TutorialManager* tutorial = w.engine().FindObjectOfType<TutorialManager>();
  ASSERT_NE(tutorial, nullptr);
  // Called on the manager directly, so the card is up before the first shape and is then looked up
  // afresh at each one.
  tutorial->PauseTutorial();
  ExpectFitsEverywhere("the tutorial's pause card", [&] { return Find("TutorialPause", "Panel"); });
}

}  // namespace
