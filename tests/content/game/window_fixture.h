#pragma once
// A game world drawn in a window on a private display, one fixed 1/60 s frame at a time, for the
// tests that take screenshots of scenes as played. Pictures go to STEELWAVE_SCREENSHOT_DIR (or a
// fresh temporary folder).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/desktop/desktop_shell.h"
#include "engine/store/preferences.h"
#include "game_test_world.h"
#include "persistence/save.h"
#include "support/output_folder.h"
#include "support/virtual_display.h"

namespace gametest {

class WindowedGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
    bool opened = false;
    w = std::make_unique<GameTestWorld>([&](engine::Engine& e) {
      engine::DesktopShellOptions options;
      options.vsync = false;
      options.fixedFrameTime = 1.0f / 60.0f;
      shell = std::make_unique<engine::DesktopShell>(e, options);
      opened = shell->Open();
    });
    if (!opened) GTEST_SKIP() << "no GL 3.3 context on this display";
    ASSERT_TRUE(w->content);
    engine::Preferences::Of(w->engine()).SetString(kLanguageKey, "en_US");
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      w->script->Feed();
      ASSERT_TRUE(shell->Frame());
    }
  }

  engine::Image Shoot(const std::string& name) {
    shell->CaptureNextFrame(testsupport::OutputPath(name + ".png"));
    w->script->Feed();
    EXPECT_TRUE(shell->Frame());
    EXPECT_TRUE(shell->lastScreenshotSaved()) << name;
    return shell->lastCapture();
  }

  // The world first, so the shell (which draws with the world's render system) goes first.
  std::unique_ptr<GameTestWorld> w;
  std::unique_ptr<engine::DesktopShell> shell;
};

}  // namespace gametest
