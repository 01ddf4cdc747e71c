// Screenshots of the front end in a window under a private display: the launch screen after a
// failed sign-in, the main menu, the settings, no-network and armory panels, in English and Russian. At 1280 x 720
// always; with STEELWAVE_SCREENSHOT_DIR set also at 2400 x 1080, 2520 x 1080, 1920 x 1080 and 1024 x 768.
// Saved to that folder (or a fresh temporary one) to be looked at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/haptics.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "../../engine/store/temp_dir.h"
#include "engine/services/local_game_services.h"
#include "menu_test_world.h"
#include "menu_window.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace {

// Renders the launch screen, the menu and its panels in a real window, saves a picture of each and
// rejects frames with too few colours. One test taps through the screens in both languages with
// sign-in made to fail; the other fills a leaderboard file, signs in and shows the board. In both,
// the window is opened from the callback given to the test world, before any scene is opened, and
// closed before that world ends. Fixed frame times make a number of frames stand for a known time.
struct Size {
  int width;
  int height;
};

// Distinct colours in a coarse sample of the frame: a painted screen has many, a blank one few.
int Colours(const engine::Image& image) {
  std::vector<std::uint32_t> seen;
  // Sampling each 37th pixel both ways keeps this cheap: a 1280 x 720 frame gives 35 by 20, or 700
  // samples.
  for (int y = 0; y < image.Height(); y += 37)
    for (int x = 0; x < image.Width(); x += 37) {
      const engine::Rgba8 c = image.At(x, y);
      // Keeps the upper four bits of each channel, so near shades count as one: 200 and 207 both
      // become 12. Slight noise or a faint gradient can't make a blank frame look painted.
      const std::uint32_t key = std::uint32_t(c.r >> 4) << 8 | std::uint32_t(c.g >> 4) << 4 | std::uint32_t(c.b >> 4);
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
    }
  return int(seen.size());
}

// Packs two opposite corners into one vector: x and y hold the lower left, z and w the upper
// right.
glm::vec4 ScreenBox(engine::GameObject* o) {
  glm::vec3 c[4];
  static_cast<engine::RectTransform*>(o->transform())->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// Every row of the settings column, the vibration switch among them, lies on the card.
void ExpectRowsInsideTheCard(menutest::MenuTestWorld& w) {
  engine::GameObject* panel = w.Object("SettingsPanel");
  // Each lookup passes null on, so one ASSERT below covers a missing panel, card or column.
  engine::Transform* card = panel ? panel->transform()->Find("Safe/Card") : nullptr;
  engine::Transform* rows = card ? card->Find("Body/Rows") : nullptr;
  ASSERT_NE(rows, nullptr);
  // Without this the loop could pass on a column that lacks the vibration row.
  ASSERT_NE(rows->Find("Vibration"), nullptr);
  const glm::vec4 outer = ScreenBox(card->gameObject());
  for (int i = 0; i < rows->childCount(); ++i) {
    engine::GameObject* row = rows->GetChild(i)->gameObject();
    const glm::vec4 box = ScreenBox(row);
    // A row that just touches the card's edge still counts as inside.
    EXPECT_TRUE(box.x >= outer.x && box.y >= outer.y && box.z <= outer.z && box.w <= outer.w)
        << row->name() << " leaves the card";
  }
}

// A window of `size` drawn at a fixed frame time, without vsync; false without a GL context.
bool OpenWindow(engine::Engine& e, Size size, std::unique_ptr<engine::DesktopShell>& shell) {
  engine::DesktopShellOptions options;
  options.width = size.width;
  options.height = size.height;
  options.vsync = false;
  // Each frame advances the game by a sixtieth of a second however long it takes to draw, so 60
  // frames are one second on a slow machine too.
  options.fixedFrameTime = 1.0f / 60.0f;
  // The caller's pointer is set even when opening fails, so the returned value has to be checked
  // before the window is used.
  shell = std::make_unique<engine::DesktopShell>(e, options);
  return shell->Open();
}

TEST(MenuLookTest, LaunchMenuAndSettingsInBothLanguages) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  std::vector<Size> sizes{{1280, 720}};
  if (std::getenv("STEELWAVE_SCREENSHOT_DIR"))
    sizes = {{2400, 1080}, {2520, 1080}, {1920, 1080}, {1280, 720}, {1024, 768}};
  for (const Size& size : sizes) {
    std::unique_ptr<engine::DesktopShell> shell;
    bool opened = false;
    const auto openWindow = menutest::OpenWindowFirst(size.width, size.height, shell, opened);
    // The callback gets the world's own engine, so the window and the motor are in place before
    // any scene opens. The motor is what brings the vibration row that the settings check looks
    // for.
    menutest::MenuTestWorld w([&](engine::Engine& e) {
      openWindow(e);
      // A phone's panel, with its vibration switch.
      engine::Haptics::Install(e, std::make_unique<engine::RecordingVibrationMotor>());
    });
    if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
    ASSERT_TRUE(w.content);
    engine::LocalGameServices::Options offline;
    // Makes the sign-in fail on purpose, which is also why the leaderboard button leads to the
    // no-network panel further down.
    offline.failSignIn = true;
    engine::GameServices::Install(w.engine(), std::make_unique<engine::LocalGameServices>(w.engine(), offline));
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        // Taps are queued on the script and reach the game only when fed before a frame.
        w.script->Feed();
        ASSERT_TRUE(shell->Frame());
      }
    };
    auto shoot = [&](const std::string& name) {
      const std::string file =
          name + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
      shell->CaptureNextFrame(testsupport::OutputPath(file));
      frames(1);
      EXPECT_TRUE(shell->lastScreenshotSaved()) << file;
      // Counts the frame just captured, so it must follow the frame that took it.
      EXPECT_GT(Colours(shell->lastCapture()), 12) << file << " looks blank";
    };
    // Both languages share one window and world; the scenes are opened again after each change.
    for (const char* language : {"en_US", "ru_RU"}) {
      // One side is made a string so that the characters are compared; two plain pointers would
      // compare addresses.
      const std::string tag = language == std::string("en_US") ? "en" : "ru";
      engine::Preferences::Of(w.engine()).SetString(kLanguageKey, language);
      ASSERT_TRUE(w.engine().OpenScene("Launch"));
      // A little over a second, so that the failed sign-in has already shown its result.
      frames(70);
      shoot("launch-" + tag);
      ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
      frames(60);
      shoot("menu-" + tag);
      ASSERT_TRUE(w.Tap("SettingsButton"));
      frames(50);
      ASSERT_NE(w.Object("SettingsPanel"), nullptr);
      EXPECT_TRUE(w.Object("SettingsPanel")->activeInHierarchy());
      shoot("settings-" + tag);
      // Has to run while the settings are still open, since it measures their rows on the screen.
      ExpectRowsInsideTheCard(w);
      ASSERT_TRUE(w.Tap("BackButton"));
      frames(40);
      ASSERT_TRUE(w.Tap("LeaderboardButton"));
      frames(10);
      shoot("no-network-" + tag);
      // The panel is closed first, so that the armory button under it can take the tap.
      ASSERT_TRUE(w.Tap("CloseButton"));
      frames(5);
      ASSERT_TRUE(w.Tap("ArmoryButton"));
      frames(50);
      shoot("armory-" + tag);
    }
    // Checked once for each window, so it covers the screens of both languages.
    EXPECT_FALSE(w.world.log().HasErrors());
    shell.reset();
  }
}

// The leaderboard signed in: other players' rows around the player's own, marked, and their best.
TEST(MenuLookTest, TheLeaderboardSignedIn) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  std::vector<Size> sizes{{1280, 720}};
  if (std::getenv("STEELWAVE_SCREENSHOT_DIR")) sizes = {{2400, 1080}, {1024, 768}};
  // Declared outside the loop so that the file is there for the services of each size.
  const engine::testing::TempDir dir;
  const std::string path = dir / "leaderboard.json";
  nlohmann::json rows = nlohmann::json::array();
  // The player's 4500, reported below, falls between 6100 and 3300, so their row is fourth of
  // seven, with others above and below it.
  const std::pair<const char*, int> others[] = {{"Ashblade", 9800}, {"Mira", 7400}, {"Kestrel", 6100},
                                                {"Old Tom", 3300}, {"Vex", 2100},  {"Nightjar", 900}};
  for (const auto& [player, score] : others) rows.push_back({{"player", player}, {"score", score}});
  // The key is the board's id and must match the one passed when the score is reported and the
  // board is shown.
  engine::testing::WriteFile(path, nlohmann::json{{"board", rows}}.dump());
  for (const Size& size : sizes) {
    std::unique_ptr<engine::DesktopShell> shell;
    bool opened = false;
    menutest::MenuTestWorld w([&](engine::Engine& e) { opened = OpenWindow(e, size, shell); });
    if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
    engine::LocalGameServices::Options online;
    online.leaderboardPath = path;
    // Install hands back the general interface; the cast is valid because the object just
    // installed is a LocalGameServices.
    auto& services = static_cast<engine::LocalGameServices&>(
        engine::GameServices::Install(w.engine(), std::make_unique<engine::LocalGameServices>(w.engine(), online)));
    services.Activate();
    services.Authenticate({});
    ASSERT_TRUE(w.engine().OpenScene("MainMenu"));
    // No input is fed, because this test taps nothing and opens the board through the service.
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
    // Reported once the menu is running, with 40 more frames before the board is shown, so that
    // the new score is on it.
    services.ReportScore(4500, "board", {});
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(shell->Frame());
    services.ShowLeaderboardUI("board");
    const std::string file =
        "leaderboard-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
    // Asked for right after the board is opened, so the very first frame that shows it must
    // already be complete.
    shell->CaptureNextFrame(testsupport::OutputPath(file));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved()) << file;
    EXPECT_GT(Colours(shell->lastCapture()), 12) << file << " looks blank";
    shell.reset();
  }
}

}  // namespace
