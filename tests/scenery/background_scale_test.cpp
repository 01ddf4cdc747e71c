/*
 * Checks that BackgroundScale stretches a sprite object to fill the orthographic camera's view,
 * and that it does so once. Each test makes its objects inside Build, keeps pointers to them,
 * steps the world and then reads localScale back. The expected scale on each axis is the view's
 * size divided by the sprite's unscaled size.
 */
#include "scenery/background_scale.h"

#include <gtest/gtest.h>

#include "scenery_world.h"

using engine::Engine;
using engine::GameObject;

namespace {

struct FitCase {
  // Becomes the suffix of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  engine::Screen screen;
  // Half the view's height in world units: the view is twice this high, and that times screen
  // width / height wide.
  float orthographicSize;
  glm::vec2 spriteSize;
  glm::vec3 expectedScale;
};

class BackgroundScaleFitTest : public ::testing::TestWithParam<FitCase> {};

// The sprite covers the view exactly, stretched to the screen's proportions, whatever scale it had.
TEST_P(BackgroundScaleFitTest, CoversTheCameraView) {
  const FitCase& c = GetParam();
  SceneryWorld world(engine::HeadlessRunner::kDefaultFrameTime, c.screen);
  GameObject* sky = nullptr;
  world.Build([&](Engine& e) {
    SceneryWorld::AddCamera(e, 0.0f, c.orthographicSize);
    sky = SceneryWorld::AddSpriteObject(e, "Sky", c.spriteSize.x, c.spriteSize.y, {0, 0, 0});
    // Differs from the expected scale on every axis, z included, so a fit that multiplied the old
    // scale or left z alone would fail.
    sky->transform()->localScale({3.0f, 7.0f, 2.0f});
    sky->AddComponent<BackgroundScale>();
  });
  world.Step();
  const glm::vec3 scale = sky->transform()->localScale();
  EXPECT_NEAR(scale.x, c.expectedScale.x, 1e-4f);
  EXPECT_NEAR(scale.y, c.expectedScale.y, 1e-4f);
  EXPECT_FLOAT_EQ(scale.z, 1.0f);
  EXPECT_EQ(world.log().Count("BackgroundScale"), 0);
}

// Square: the view is 10 x 10, so a 4 x 2 sprite needs 10 / 4 = 2.5 and 10 / 2 = 5. TallPhone has
// a sprite larger than its view, so both factors fall below 1.
INSTANTIATE_TEST_SUITE_P(
    Screens, BackgroundScaleFitTest,
    ::testing::Values(FitCase{"Wide", {1280, 720}, 5.0f, {4.0f, 2.0f}, {10.0f * 1280.0f / 720.0f / 4.0f, 5.0f, 1.0f}},
                      FitCase{"Square", {1000, 1000}, 5.0f, {4.0f, 2.0f}, {2.5f, 5.0f, 1.0f}},
                      FitCase{"TallPhone", {1080, 2340}, 6.0f, {40.0f, 22.5f},
                              {12.0f * 1080.0f / 2340.0f / 40.0f, 12.0f / 22.5f, 1.0f}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

TEST(BackgroundScaleTest, WithoutSpriteRendererLeavesScaleAsItWas) {
  SceneryWorld world;
  GameObject* plain = nullptr;
  world.Build([&](Engine& e) {
    SceneryWorld::AddCamera(e);
    plain = e.CreateObject("Plain");
    plain->transform()->localScale({2.0f, 3.0f, 4.0f});
    plain->AddComponent<BackgroundScale>();
  });
  world.Step(3);
  EXPECT_EQ(plain->transform()->localScale(), glm::vec3(2.0f, 3.0f, 4.0f));
}

// Fitting happens once: a later change of the camera leaves the scale alone.
TEST(BackgroundScaleTest, FitsOnlyWhenCreated) {
  SceneryWorld world;
  GameObject* sky = nullptr;
  engine::Camera* camera = nullptr;
  world.Build([&](Engine& e) {
    camera = SceneryWorld::AddCamera(e);
    sky = SceneryWorld::AddSpriteObject(e, "Sky", 10.0f, 10.0f, {0, 0, 0});
    sky->AddComponent<BackgroundScale>();
  });
  world.Step();
  const glm::vec3 fitted = sky->transform()->localScale();
  camera->orthographicSize(9.0f);
  world.Step(5);
  EXPECT_EQ(sky->transform()->localScale(), fitted);
  // The view was 10 high at the fit, and 10 / 10 = 1; fitting again at half height 9 would have
  // given 1.8.
  EXPECT_NEAR(fitted.y, 1.0f, 1e-5f);
}

}  // namespace
