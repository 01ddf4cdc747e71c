// Screenshots of the HUD over a plain dark arena at 1280 x 720, under a private display: in play,
// paused, after game over and during a damage flash. Set STEELWAVE_SCREENSHOT_DIR to keep them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/output_folder.h"
#include "support/virtual_display.h"
#include "enemies/golden_coins_counter.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/render/camera.h"
#include "engine/store/preferences.h"
#include "hud_test_world.h"
#include "match/pause_menu.h"
#include "engine/services/advertising.h"
#include "engine/services/local_advertising.h"
#include "match/score.h"
#include "persistence/profile.h"

using hudtest::HudTestWorld;

namespace {

std::string ShotPath(const std::string& name) { return testsupport::OutputPath(name + ".png"); }

// Mean brightness of a screen rectangle (pixels, y up from the bottom of the frame).
float Brightness(const engine::Image& frame, glm::vec2 min, glm::vec2 max) {
  double sum = 0.0;
  int count = 0;
  for (int y = int(min.y); y < int(max.y); ++y)
    for (int x = int(min.x); x < int(max.x); ++x) {
      const engine::Color c = frame.ColorAt(x, frame.Height() - 1 - y);
      sum += (c.r + c.g + c.b) / 3.0;
      ++count;
    }
  return count ? float(sum / count) : 0.0f;
}

// A window drawn at a fixed frame time, without vsync; false when no GL context could be had.
bool OpenShell(engine::Engine& e, std::unique_ptr<engine::DesktopShell>& shell) {
  engine::DesktopShellOptions options;
  options.vsync = false;
  options.fixedFrameTime = 0.02f;
  shell = std::make_unique<engine::DesktopShell>(e, options);
  return shell->Open();
}

}  // namespace

TEST(HudLookTest, InPlayPausedGameOverAndHit) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  std::unique_ptr<engine::DesktopShell> shell;
  bool opened = false;
  HudTestWorld w(WeaponProperties::TypeOfWeapon::Katana, 2.0f, [&](engine::Engine& e) {
    opened = OpenShell(e, shell);
  });
  if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
  engine::Camera::main(w.world.engine())->backgroundColor({0.09f, 0.10f, 0.14f, 1.0f});
  engine::Preferences::Of(w.world.engine()).SetString("Language", "en_US");
  GoldenCoinsCounter::goldenCoinsAmount = 350;
  w.hud.score->scoreTextValue = 1100;
  w.hud.score->TextUpdate();
  w.player->DamagePlayer(35, nullptr, true);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(shell->Frame());
  // A dash a moment ago: its overlay has drained a quarter.
  w.characterManager->Dash();
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(shell->Frame());

  auto shoot = [&](const std::string& name) {
    shell->CaptureNextFrame(ShotPath(name));
    EXPECT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved()) << name;
    return shell->lastCapture();
  };
  const engine::Image play = shoot("hud_play");
  ASSERT_EQ(play.Width(), 1280);
  const glm::vec2 walk = w.CentreOf(w.hud.walkRight);
  const glm::vec2 middle = hudtest::kScreen * 0.5f;
  // The controls stand out from the background; the middle of the screen is left clear.
  EXPECT_GT(Brightness(play, walk - glm::vec2(20), walk + glm::vec2(20)),
            Brightness(play, middle - glm::vec2(20), middle + glm::vec2(20)) + 0.1f);

  w.player->DamagePlayer(10, nullptr, true);
  for (int i = 0; i < 3; ++i) shell->Frame();
  shoot("hud_hit");
  for (int i = 0; i < 40; ++i) shell->Frame();

  w.hud.pauseMenu->Pause();
  shell->Frame();
  const engine::Image paused = shoot("hud_paused");
  EXPECT_LT(Brightness(paused, walk - glm::vec2(20), walk + glm::vec2(20)),
            Brightness(play, walk - glm::vec2(20), walk + glm::vec2(20)));
  w.hud.pauseMenu->Resume();

  w.styleScore->totalScore = 250;
  w.gm->GetComponent<GameMaster>()->coinsCounter = 7;
  w.gameMaster->GameOver();
  for (int i = 0; i < 3; ++i) shell->Frame();
  shoot("hud_game_over");
  shell.reset();  // the shell uses the engine's render system: it goes first
}

// The defence control each weapon type gets, with the pause screen's card for it.
TEST(HudLookTest, DefenceControlOfEachWeaponType) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  struct Case {
    WeaponProperties::TypeOfWeapon type;
    const char* name;
  };
  for (const Case& c : {Case{WeaponProperties::TypeOfWeapon::LightSword, "sword"},
                        Case{WeaponProperties::TypeOfWeapon::Daggers, "daggers"}}) {
    std::unique_ptr<engine::DesktopShell> shell;
    bool opened = false;
    HudTestWorld w(c.type, 2.0f, [&](engine::Engine& e) {
      opened = OpenShell(e, shell);
    });
    if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Frame());
    shell->CaptureNextFrame(ShotPath(std::string("hud_controls_") + c.name));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved());
    w.hud.pauseMenu->Pause();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(shell->Frame());
    shell->CaptureNextFrame(ShotPath(std::string("hud_paused_") + c.name));
    ASSERT_TRUE(shell->Frame());
    shell.reset();
  }
}

// The pause and game-over screens in each language, for a look at the captions and the lines.
TEST(HudLookTest, PausedAndGameOverInEachLanguage) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  for (const char* language : {"en_US", "ru_RU"}) {
    std::unique_ptr<engine::DesktopShell> shell;
    bool opened = false;
    HudTestWorld w(WeaponProperties::TypeOfWeapon::Daggers, 2.0f, [&](engine::Engine& e) {
      engine::Preferences::Of(e).SetString("Language", language);
      opened = OpenShell(e, shell);
    });
    if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
    engine::Camera::main(w.world.engine())->backgroundColor({0.09f, 0.10f, 0.14f, 1.0f});
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Frame());
    w.hud.pauseMenu->Pause();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(shell->Frame());
    shell->CaptureNextFrame(ShotPath(std::string("hud_paused_") + language));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved());
    w.hud.pauseMenu->Resume();

    w.hud.score->scoreTextValue = 124500;
    w.styleScore->totalScore = 48250;
    w.gm->GetComponent<GameMaster>()->coinsCounter = 37;
    w.gameMaster->GameOver();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(shell->Frame());
    shell->CaptureNextFrame(ShotPath(std::string("hud_game_over_") + language));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved());

    auto& ads = engine::Advertising::Install(w.world.engine(),
                                             std::make_unique<engine::LocalAdvertising>(w.world.engine()));
    ads.Initialize("test-game", true);
    w.gameMaster->ShowAdd("rewardedVideo");
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
    shell->CaptureNextFrame(ShotPath(std::string("hud_video_") + language));
    ASSERT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved());
    shell.reset();
  }
}

// The game-over screen with a new record and with none (and nothing to double), and the
// rewarded-video card, at a long phone's shape and a tablet's.
TEST(HudLookTest, GameOverWithAndWithoutARecordAndTheVideoCard) {
  if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
  struct Size {
    int width;
    int height;
  };
  for (const Size& size : {Size{2400, 1080}, Size{1024, 768}}) {
    const std::string tag = std::to_string(size.width) + "x" + std::to_string(size.height);
    for (const bool record : {true, false}) {
      std::unique_ptr<engine::DesktopShell> shell;
      bool opened = false;
      HudTestWorld w(WeaponProperties::TypeOfWeapon::LightSword, 2.0f, [&](engine::Engine& e) {
        engine::Preferences::Of(e).SetString("Language", "en_US");
        engine::DesktopShellOptions options;
        options.width = size.width;
        options.height = size.height;
        options.vsync = false;
        options.fixedFrameTime = 0.02f;
        shell = std::make_unique<engine::DesktopShell>(e, options);
        opened = shell->Open();
      });
      if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
      // The screens laid out for this window, not the world's usual one.
      w.ui->screenSize({float(size.width), float(size.height)});
      engine::Camera::main(w.world.engine())->backgroundColor({0.09f, 0.10f, 0.14f, 1.0f});
      Profile::RecordBest(w.world.engine(), 2400);
      for (int i = 0; i < 5; ++i) ASSERT_TRUE(shell->Frame());
      w.hud.score->scoreTextValue = record ? 3100 : 1800;
      w.styleScore->totalScore = 1250;
      w.gm->GetComponent<GameMaster>()->coinsCounter = record ? 9 : 0;
      w.gameMaster->GameOver();
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(shell->Frame());
      shell->CaptureNextFrame(ShotPath("game_over_" + std::string(record ? "record_" : "no_record_") + tag));
      ASSERT_TRUE(shell->Frame());
      EXPECT_TRUE(shell->lastScreenshotSaved());
      if (record) {
        auto& ads = engine::Advertising::Install(w.world.engine(),
                                                 std::make_unique<engine::LocalAdvertising>(w.world.engine()));
        ads.Initialize("test-game", true);
        w.gameMaster->ShowAdd("rewardedVideo");
        for (int i = 0; i < 60; ++i) ASSERT_TRUE(shell->Frame());
        shell->CaptureNextFrame(ShotPath("video_card_" + tag));
        ASSERT_TRUE(shell->Frame());
        EXPECT_TRUE(shell->lastScreenshotSaved());
        // Played to the end: the offer is gone.
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(shell->Frame());
        shell->CaptureNextFrame(ShotPath("game_over_doubled_" + tag));
        ASSERT_TRUE(shell->Frame());
      }
      shell.reset();
    }
  }
}
