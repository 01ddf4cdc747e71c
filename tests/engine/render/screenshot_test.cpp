/*
 * Runs small scenes through a desktop window with a GL context and compares pixels of the captured
 * frames with expected colours. The fixture holds the world and the shell that draws it, and skips
 * the test when no display or GL context is to be had. Tests build their scene first, call Frame()
 * to draw it, then read lastCapture(). Sample points are given with y up, as the draw code has
 * them, and turned over only when the image is read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/gl/gl_renderer.h"
#include "engine/input/input.h"
#include "engine/paint/png_writer.h"
#include "engine/render/light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "render_world.h"
#include "support/virtual_display.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Screen pixels (y up) to the captured image (row 0 at the top).
Rgba8 At(const Image& image, int x, int yUp) { return image.At(x, image.Height() - 1 - yUp); }

// World position to screen pixel (y up), for a camera at the origin with half height 5, which is
// AddCamera's default; another size or position would make the sample points miss. The half width
// is 5 * 320 / 240 = 6.67, so x = 4 lands at (0.6 + 1) * 0.5 * 320 = 256.
glm::ivec2 Pixel(glm::vec2 world) {
  const float halfWidth = 5.0f * float(kWidth) / float(kHeight);
  return {int((world.x / halfWidth + 1.0f) * 0.5f * kWidth), int((world.y / 5.0f + 1.0f) * 0.5f * kHeight)};
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Ensure()) GTEST_SKIP() << VirtualDisplay::Reason();
    world.engine().AddSystem<Input>();
    DesktopShellOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    shell = std::make_unique<DesktopShell>(world.engine(), options);
    if (!shell->Open()) GTEST_SKIP() << "no GL 3.3 context on this display";
    shell->captureEveryFrame(true);
  }
  // The shell works on the engine inside world, so it goes first. After a skip it may be empty,
  // and reset() then does nothing.
  void TearDown() override { shell.reset(); }

  RenderWorld world;
  std::unique_ptr<DesktopShell> shell;
};

// Plain colours where the scene puts them: the camera's background, an unlit sprite, a screen
// quad on top; a lit sprite bright under its light and dark beyond its radius; a light switched
// on between frames.
TEST_F(ScreenshotTest, DrawsSpritesScreenQuadsAndLitMaterials) {
  struct Corner : DrawSource {
    void CollectDrawItems(DrawList& list, const RenderContext&) override {
      list.Add(DrawList::Quad({0, 0}, {40, 40}, {0, 0}, {1, 1}, {0, 1, 0, 1}, kWhiteTexture, DrawSpace::Screen));
    }
  } corner;
  world.render().AddDrawSource(&corner);
  GameObject* secondLight = nullptr;
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e)->backgroundColor({0, 0, 1, 1});
    // 2 x 2 pixels at one pixel per unit: a square of 2 x 2 units about its object's position.
    const auto square = Sprite::FromTexture(kWhiteTexture, 2, 2, glm::vec2(0.5f), 1.0f);
    auto* red = e.CreateObject("Red")->AddComponent<SpriteRenderer>();
    red->sprite(square);
    red->color({1, 0, 0, 1});
    const auto lit = Material::MakeLit("Lit", glm::vec3(0.0f));
    for (float x : {-4.0f, 4.0f}) {
      auto* panel = e.CreateObject("Panel")->AddComponent<SpriteRenderer>();
      panel->sprite(square);
      panel->material(lit);
      panel->transform()->position({x, 0, 0});
      GameObject* lightObject = e.CreateObject("Light");
      lightObject->transform()->position({x, 0, 0});
      lightObject->AddComponent<Light2D>()->radius(1.0f);
      if (x > 0) secondLight = lightObject;
    }
    // Switched off before the first frame, so the right panel starts dark; the pointer is kept to
    // switch the light on later.
    secondLight->SetActive(false);
  });
  ASSERT_TRUE(shell->Frame());
  const Image& first = shell->lastCapture();
  ASSERT_EQ(first.Width(), kWidth);
  ASSERT_EQ(first.Height(), kHeight);

  EXPECT_EQ(At(first, kWidth / 2, kHeight / 2), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(first, 20, 20), (Rgba8{0, 255, 0, 255}));
  EXPECT_EQ(At(first, kWidth - 5, kHeight - 5), (Rgba8{0, 0, 255, 255}));
  const glm::ivec2 underLight = Pixel({-4.0f, 0.0f});
  // Still on the left panel, which spans x -5 to -3 and y -1 to 1, but 0.8 * sqrt(2) = 1.13 from
  // its light, past the radius of 1.
  const glm::ivec2 beyondRadius = Pixel({-4.8f, 0.8f});
  EXPECT_GT(At(first, underLight.x, underLight.y).r, 230);
  EXPECT_LT(At(first, beyondRadius.x, beyondRadius.y).r, 10);
  const glm::ivec2 secondPanel = Pixel({4.0f, 0.0f});
  EXPECT_LT(At(first, secondPanel.x, secondPanel.y).r, 10);
  EXPECT_EQ(shell->renderer()->lastDrawCalls(), world.render().lastBatchCount());

  secondLight->SetActive(true);
  ASSERT_TRUE(shell->Frame());
  EXPECT_GT(At(shell->lastCapture(), secondPanel.x, secondPanel.y).r, 230);

  const std::string path = ::testing::TempDir() + "steelwave_screenshot_test.png";
  // The request has to come before the Frame() that fulfils it. Only the saved flag is checked,
  // not the file's contents.
  shell->CaptureNextFrame(path);
  ASSERT_TRUE(shell->Frame());
  EXPECT_TRUE(shell->lastScreenshotSaved());
  std::remove(path.c_str());
  // The source is a local of this test, while world belongs to the fixture and outlives it.
  world.render().RemoveDrawSource(&corner);
}

// A clipped quad shows only inside its clip rectangle (screen pixels, y up); two clips side by
// side each keep their own, and a quad drawn after them is not clipped.
TEST_F(ScreenshotTest, ClipRectanglesKeepScreenQuadsInside) {
  struct Clipped : DrawSource {
    void CollectDrawItems(DrawList& list, const RenderContext&) override {
      auto clipped = [&](glm::vec4 color, glm::vec4 clip) {
        // The quad covers the whole window, so only the clip rectangle can limit what shows.
        DrawItem item = DrawList::Quad({0, 0}, {kWidth, kHeight}, {0, 0}, {1, 1}, color, kWhiteTexture, DrawSpace::Screen);
        item.clipped = true;
        item.clipRect = clip;
        list.Add(item);
      };
      // Clip rectangles are x, y, width, height: this one covers x 40 to 100 and y 30 to 80.
      clipped({0, 1, 0, 1}, {40, 30, 60, 50});
      clipped({1, 0, 0, 1}, {200, 100, 40, 40});
      list.Add(DrawList::Quad({300, 220}, {320, 240}, {0, 0}, {1, 1}, {1, 1, 1, 1}, kWhiteTexture, DrawSpace::Screen));
    }
  } source;
  world.render().AddDrawSource(&source);
  world.Build([&](Engine& e) { RenderWorld::AddCamera(e)->backgroundColor({0, 0, 1, 1}); });
  ASSERT_TRUE(shell->Frame());
  const Image& image = shell->lastCapture();
  struct Case {
    int x, y;
    Rgba8 expected;
  };
  // Samples sit just inside or outside the edges: (98, 78) is within the first clip's far corner,
  // (39, 31) is one pixel left of it. (150, 120) lies between the two clips and shows background.
  for (const Case& c : {Case{41, 31, {0, 255, 0, 255}}, Case{98, 78, {0, 255, 0, 255}}, Case{39, 31, {0, 0, 255, 255}},
                        Case{60, 81, {0, 0, 255, 255}}, Case{220, 120, {255, 0, 0, 255}},
                        Case{220, 141, {0, 0, 255, 255}}, Case{150, 120, {0, 0, 255, 255}},
                        Case{310, 230, {255, 255, 255, 255}}}) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(At(image, c.x, c.y), c.expected);
  }
  world.render().RemoveDrawSource(&source);
}

// Two requests before the next frame still give one callback, and that Frame() returns false; the
// earlier one returns true.
TEST_F(ScreenshotTest, ClosingTheWindowCallsOnQuitOnce) {
  world.Build([&](Engine& e) { RenderWorld::AddCamera(e); });
  int quits = 0;
  shell->onQuit([&] { ++quits; });
  ASSERT_TRUE(shell->Frame());
  shell->RequestQuit();
  shell->RequestQuit();
  EXPECT_FALSE(shell->Frame());
  EXPECT_EQ(quits, 1);
}

}  // namespace
