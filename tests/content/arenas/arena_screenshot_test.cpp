#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "persistence/save_system.h"
#include "support/output_folder.h"
#include "content/arenas/arena_scenery.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/test_world.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "support/virtual_display.h"
#include "support/game_world.h"

using engine::Engine;
using engine::GameObject;

namespace {

std::string ShotPath(const std::string& name) { return testsupport::OutputPath(name + ".png"); }

// Average brightness (0..255) of a box of the frame, rows counted from the top.
double Brightness(const engine::Image& frame, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const engine::Rgba8 p = frame.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
    }
  return sum / double((x1 - x0) * (y1 - y0));
}

// Magenta pixels, the camera's clear colour: where no layer covers the view.
int UncoveredPixels(const engine::Image& frame) {
  int magenta = 0;
  for (int y = 0; y < frame.Height(); y += 2)
    for (int x = 0; x < frame.Width(); x += 2) {
      const engine::Rgba8 p = frame.At(x, y);
      if (p.r > 240 && p.g < 20 && p.b > 240) ++magenta;
    }
  return magenta;
}

// The arena's scenery under a camera rig at (0, y), seen through a window of the shell.
engine::Transform* BuildArena(engine::TestWorld& world, ArenaKind kind, float y, float orthographicSize) {
  engine::Transform* rig = nullptr;
  world.Build(
      [&](Engine& e) {
        GameObject* rigObject = e.CreateObject("CameraRig");
        rigObject->transform()->position({0.0f, y, -10.0f});
        rig = rigObject->transform();
        GameObject* cam = e.CreateObject("Main Camera", rig);
        cam->tag(engine::Camera::kMainCameraTag);
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize(orthographicSize);
        camera->backgroundColor({1, 0, 1, 1});
        e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
        BuildArenaScenery(e, kind, rig);
      },
      ArenaSceneName(kind));
  return rig;
}

class ArenaScreenshotTest : public ::testing::TestWithParam<ArenaKind> {
 protected:
  void SetUp() override {
    if (!engine::VirtualDisplay::Ensure()) GTEST_SKIP() << engine::VirtualDisplay::Reason();
    world.engine().AddSystem<engine::RenderSystem>();
    world.engine().AddSystem<engine::Input>();
    engine::DesktopShellOptions options;
    options.vsync = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    shell = std::make_unique<engine::DesktopShell>(world.engine(), options);
    if (!shell->Open()) GTEST_SKIP() << "no GL 3.3 context on this display";
  }

  GameWorld world;
  std::unique_ptr<engine::DesktopShell> shell;
};

// Each arena as the player sees it at the start and after the camera has travelled 30 units to
// the right, saved to look at: the strips have tiled on and the layers have shifted by depth.
TEST_P(ArenaScreenshotTest, StartAndAfterTravel) {
  const ArenaKind kind = GetParam();
  engine::DesktopShell& shell = *this->shell;
  engine::Transform* rig = BuildArena(world, kind, 0.0f, 5.0f);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell.Frame());
  const std::string name = ArenaSceneName(kind);
  shell.CaptureNextFrame(ShotPath(name));
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved());
  const engine::Image start = shell.lastCapture();

  // 30 units to the right over 3 seconds.
  for (int i = 0; i < 180; ++i) {
    const glm::vec3 p = rig->position();
    rig->position({p.x + 30.0f / 180.0f, p.y, p.z});
    ASSERT_TRUE(shell.Frame());
  }
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(shell.Frame());
  shell.CaptureNextFrame(ShotPath(name + "_moved"));
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved());
  const engine::Image moved = shell.lastCapture();

  for (const engine::Image* frame : {&start, &moved}) {
    ASSERT_EQ(frame->Width(), 1280);
    EXPECT_EQ(UncoveredPixels(*frame), 0);
  }
  for (const engine::LogLine& line : world.log().Captured())
    if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
  // Behind the fighters (world y -3..0) the scenery is mid-toned: dark figures stand out
  // against it instead of vanishing into black.
  for (const engine::Image* frame : {&start, &moved}) {
    const double band = Brightness(*frame, 0, 360, 1280, 576);
    EXPECT_GT(band, 35.0);
    EXPECT_LT(band, 170.0);
  }
}

// A taller view from higher up, as with the fighting camera's locked height: the layers still
// reach above and below it.
TEST_P(ArenaScreenshotTest, TallerViewFromTheLockedCameraHeight) {
  const ArenaKind kind = GetParam();
  BuildArena(world, kind, 2.09f, 6.5f);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(shell->Frame());
  shell->CaptureNextFrame(ShotPath(std::string(ArenaSceneName(kind)) + "_tall"));
  ASSERT_TRUE(shell->Frame());
  EXPECT_TRUE(shell->lastScreenshotSaved());
  EXPECT_EQ(UncoveredPixels(shell->lastCapture()), 0);
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaScreenshotTest,
                         ::testing::Values(ArenaKind::Forest, ArenaKind::Cave, ArenaKind::Castle),
                         [](const ::testing::TestParamInfo<ArenaKind>& info) { return std::string(ArenaSceneName(info.param)); });

}  // namespace
