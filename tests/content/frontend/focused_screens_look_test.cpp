// Screenshots of every screen the keys work, each with its focus where the keys put it: the main
// menu, the quit question, the settings, the armory (carousel and an open filter), the leaderboard,
// the no-network panel, then in an arena the pause screen, its attacks card, the game-over screen
// and the rewarded video over it. At 1280 x 720 always; with STEELWAVE_SCREENSHOT_DIR set at
// 2400 x 1080 and 1024 x 768. Each picture shows the focused widget's ring, bright in the frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/local_advertising.h"
#include "engine/services/local_game_services.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/selectable.h"
#include "frontend/launch_manager.h"
#include "engine/store/preferences.h"
#include "match/game_master.h"
#include "menu_test_world.h"
#include "menu_window.h"
#include "persistence/save.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace {

using engine::KeyCode;

// Walks one window through the menu, the arena and the video by keys, and at each stop checks
// which widget has the focus, saves a picture and samples a pixel of its ring. The keys helper
// queues presses and runs frames; shoot then judges the screen they led to. The key sequences form
// one chain: each starts from the focus the previous one left, so adding or dropping a key shifts
// all that follow. The whole walk is repeated with a new window and world for each size.
struct Size {
  int width;
  int height;
};

// The middle of the ring's upper band, in the frame's pixels (row 0 at the top).
glm::ivec2 RingTop(const engine::GameObject& ring, int frameHeight) {
  glm::vec3 c[4];
  static_cast<const engine::RectTransform*>(ring.transform())->GetWorldCorners(c);
  // The drawn width over the ring's own width gives the pixels per canvas unit: 600 pixels for 300
  // units is 2. The lower limit of 1 keeps an empty rect from dividing by zero.
  const float perPixel = (c[2].x - c[0].x) / std::max(1.0f, static_cast<const engine::RectTransform*>(ring.transform())->rect().width());
  // Goes 3.5 canvas units down from the top edge, 7 pixels at a scale of 2, so the sample stays
  // within the band at each screen size.
  const float y = c[2].y - 3.5f * perPixel;
  // World y grows upwards and image rows grow downwards, so y is flipped: 700 in a frame 720 high
  // becomes row 19.
  return {int((c[0].x + c[2].x) * 0.5f), frameHeight - 1 - int(y)};
}

TEST(FocusedScreensLookTest, EveryScreenTheKeysWorkShowsItsFocus) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  std::vector<Size> sizes{{1280, 720}};
  // With the variable set, these two sizes take the place of the default one.
  if (std::getenv("STEELWAVE_SCREENSHOT_DIR")) sizes = {{2400, 1080}, {1024, 768}};
  for (const Size& size : sizes) {
    std::unique_ptr<engine::DesktopShell> shell;
    bool opened = false;
    menutest::MenuTestWorld w(menutest::OpenWindowFirst(size.width, size.height, shell, opened));
    if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
    ASSERT_TRUE(w.content);
    engine::GameServices::Install(w.engine(), std::make_unique<engine::LocalGameServices>(
                                                  w.engine(), engine::LocalGameServices::Options{}));
    auto& ads = static_cast<engine::LocalAdvertising&>(
        engine::Advertising::Install(w.engine(), std::make_unique<engine::LocalAdvertising>(w.engine())));
    ads.Initialize("test-game", true);
    // The rows of an open filter are named after their texts, and the names expected below are
    // English.
    engine::Preferences::Of(w.engine()).SetString(kLanguageKey, "en_US");
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        // The shell drives the frames here, so the scripted input has to be handed over before
        // each one.
        w.script->Feed();
        ASSERT_TRUE(shell->Frame());
      }
    };
    auto keys = [&](std::initializer_list<KeyCode> list, int settle = 4) {
      for (KeyCode k : list) w.script->Key(k);
      // One frame for each key and then the settling time: three keys with 40 run 43 frames.
      frames(int(list.size()) + settle);
    };
    auto shoot = [&](const std::string& name, const std::string& focus) {
      SCOPED_TRACE(name);
      engine::GameObject* focused = engine::ui::EventSystem::Of(w.engine())->focused();
      ASSERT_NE(focused, nullptr);
      EXPECT_EQ(focused->name(), focus);
      const std::string file =
          "focus-" + name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
      // The request applies to the next frame, so a frame must run before the saved file or the
      // capture is looked at.
      shell->CaptureNextFrame(testsupport::OutputPath(file));
      frames(1);
      EXPECT_TRUE(shell->lastScreenshotSaved()) << file;
      engine::GameObject* ring = focused->GetComponent<engine::ui::Selectable>()->focusRing();
      ASSERT_NE(ring, nullptr);
      const engine::Image& frame = shell->lastCapture();
      const glm::ivec2 at = RingTop(*ring, frame.Height());
      ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < frame.Width() && at.y < frame.Height()) << file;
      const engine::Rgba8 pixel = frame.At(at.x, at.y);
      // Red and green together reach at most 510, so more than 400 needs both to be strong, and
      // blue alone can't pass.
      EXPECT_GT(int(pixel.r) + int(pixel.g), 400) << file << ": the ring is not bright at " << at.x << "," << at.y;
    };

    ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
    frames(60);
    shoot("menu", "PlayButton");
    keys({KeyCode::Escape});
    shoot("quit", "ConfirmQuitButton");
    keys({KeyCode::Escape});
    // Escape put the focus back on PlayButton, so two steps down pass ArmoryButton and reach
    // SettingsButton.
    keys({KeyCode::Down, KeyCode::Down, KeyCode::Return}, 40);
    shoot("settings", "BloodToggle");
    keys({KeyCode::Right});
    // The expected name is read from the focus itself, so this stop only proves that some widget
    // has it and shows a bright ring.
    shoot("settings-right", engine::ui::EventSystem::Of(w.engine())->focused()->name());
    keys({KeyCode::Escape}, 40);
    keys({KeyCode::Up, KeyCode::Return}, 40);
    shoot("armory", "Carousel");
    keys({KeyCode::Up});
    // Either filter may be the one above the carousel; its name decides which row is expected once
    // the list is open.
    const std::string filter = engine::ui::EventSystem::Of(w.engine())->focused()->name();
    shoot("armory-filter", filter);
    keys({KeyCode::Return, KeyCode::Down});
    shoot("armory-filter-open", filter == "TypeFilter" ? "Item 1: Heavy Sword" : "Item 1: Rare");
    keys({KeyCode::Escape});
    // The Escape before this one closed only the open list; this one leaves the armory.
    keys({KeyCode::Escape}, 40);
    // The flag decides whether the same button opens the leaderboard or the no-network panel, so
    // both are reached without a real connection.
    LaunchManager::isOnline = true;
    keys({KeyCode::Down, KeyCode::Down, KeyCode::Return});
    shoot("leaderboard", "Close");
    keys({KeyCode::Escape});
    LaunchManager::isOnline = false;
    keys({KeyCode::Return});
    shoot("no-network", "SignInButton");
    keys({KeyCode::Escape});
    // Three steps up lead from LeaderboardButton back to PlayButton, and the longer wait lets the
    // arena open.
    keys({KeyCode::Up, KeyCode::Up, KeyCode::Up, KeyCode::Return}, 60);

    ASSERT_NE(GameMaster::gm.get(), nullptr) << "play opened an arena";
    keys({KeyCode::Escape});
    shoot("pause", "ResumeButton");
    keys({KeyCode::Down, KeyCode::Tab, KeyCode::Return});
    shoot("attacks", "CloseButton");
    keys({KeyCode::Escape, KeyCode::Escape});
    GameMaster::gm->coinsCounter = 3;  // a match that earned coins is offered to double them
    GameMaster::gm->GameOver();
    frames(3);
    shoot("game-over", "RestartButton");
    keys({KeyCode::Down, KeyCode::Return}, 30);
    shoot("video", "Skip");
    keys({KeyCode::Escape});
    EXPECT_FALSE(w.world.log().HasErrors());
    // Closes the window while the engine it draws is still alive; declared before the world, the
    // shell would otherwise be destroyed after it.
    shell.reset();
  }
}

}  // namespace
