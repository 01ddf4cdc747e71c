#include "scenery/parallaxing.h"

#include <gtest/gtest.h>

#include "scenery_world.h"

using engine::Engine;
using engine::GameObject;

namespace {

// 1280x720 at half height 5: the view reaches this far to each side of the camera.
constexpr float kHalfView = 5.0f * 1280.0f / 720.0f;

struct Layers {
  Parallaxing* parallaxing = nullptr;
  GameObject* flat = nullptr;     // z = 0
  GameObject* far = nullptr;      // z = 4
  GameObject* near = nullptr;     // z = -2
  GameObject* sky = nullptr;      // tagged "Background", z = -1
};

// Three ordinary layers and a "Background" sky of the given width around x = 0.
Layers BuildLayers(SceneryWorld& world, float smoothing, float backgroundSmoothing, float skyWidth, int offsetX) {
  Layers layers;
  world.Build([&](Engine& e) {
    SceneryWorld::AddCamera(e);
    layers.flat = SceneryWorld::AddSpriteObject(e, "Flat", 20, 4, {0, -3, 0});
    layers.far = SceneryWorld::AddSpriteObject(e, "Far", 20, 4, {0, 0, 4});
    layers.near = SceneryWorld::AddSpriteObject(e, "Near", 20, 4, {0, -2, -2});
    layers.sky = SceneryWorld::AddSpriteObject(e, "Sky", skyWidth, 10, {0, 0, -1});
    layers.sky->tag(Parallaxing::kBackgroundTag);
    layers.sky->transform()->localScale({0.5f, 0.5f, 1.0f});
    GameObject* root = e.CreateObject("Scenery");
    layers.parallaxing = root->AddComponent<Parallaxing>();
    layers.parallaxing->smoothing = smoothing;
    layers.parallaxing->backgroundSmoothing = backgroundSmoothing;
    layers.parallaxing->offsetX = offsetX;
    for (GameObject* layer : {layers.flat, layers.far, layers.near, layers.sky})
      layers.parallaxing->backgrounds.push_back(layer->transform());
  });
  return layers;
}

float X(const GameObject* o) { return o->transform()->position().x; }

TEST(ParallaxingTest, TakesDepthsAndTheBackgroundSpriteWidthBeforeTheFirstFrame) {
  SceneryWorld world;
  Layers layers = BuildLayers(world, 1, 1, 40, 1);
  world.Step();
  EXPECT_EQ(layers.parallaxing->ParallaxScales(), (std::vector<float>{-0.0f, -4.0f, 2.0f, 1.0f}));
  // At scale 1: the object's half scale does not count.
  EXPECT_FLOAT_EQ(layers.parallaxing->BackgroundSpriteWidth(), 40.0f);
  EXPECT_EQ(world.log().Count("Parallaxing"), 0);
}

// With smoothing x frame time of 1 or more each layer lands on its full target in one frame:
// it moves by (previous camera x - camera x) x (-z), the "Background" layer by the negative of that.
TEST(ParallaxingTest, FullSmoothingJumpsToTheParallaxTargetInOneFrame) {
  SceneryWorld world(0.1f);
  Layers layers = BuildLayers(world, 10, 10, 60, 1);
  world.Step();
  SceneryWorld::MoveCamera(world.engine(), 1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(X(layers.flat), 0.0f);
  EXPECT_FLOAT_EQ(X(layers.far), 4.0f);
  EXPECT_FLOAT_EQ(X(layers.near), -2.0f);
  EXPECT_FLOAT_EQ(X(layers.sky), 1.0f);
  // Heights and depths stay.
  EXPECT_EQ(layers.far->transform()->position().y, 0.0f);
  EXPECT_EQ(layers.far->transform()->position().z, 4.0f);

  // The next frame without camera movement leaves them.
  world.Step();
  EXPECT_FLOAT_EQ(X(layers.far), 4.0f);
  EXPECT_FLOAT_EQ(X(layers.sky), 1.0f);
}

TEST(ParallaxingTest, SmoothingMovesAFractionOfTheWayPerFrame) {
  SceneryWorld world(0.1f);
  Layers layers = BuildLayers(world, 2.5f, 5, 60, 1);
  world.Step();
  SceneryWorld::MoveCamera(world.engine(), 2.0f);
  world.Step();
  EXPECT_NEAR(X(layers.far), 8.0f * 0.25f, 1e-5f);
  EXPECT_NEAR(X(layers.near), -4.0f * 0.25f, 1e-5f);
  EXPECT_NEAR(X(layers.sky), 2.0f * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(X(layers.flat), 0.0f);
}

TEST(ParallaxingTest, LayerAtDepthZeroNeverMoves) {
  SceneryWorld world(0.1f);
  Layers layers = BuildLayers(world, 10, 10, 60, 1);
  world.Step();
  for (float x : {3.0f, -7.0f, 25.0f}) {
    SceneryWorld::MoveCamera(world.engine(), x);
    world.Step();
    EXPECT_FLOAT_EQ(X(layers.flat), 0.0f) << x;
  }
}

struct StillCase {
  const char* name;
  float skyWidth;
  float cameraX;
  float expectedSkyVelocity;  // world units per second
};

class ParallaxingStillCameraTest : public ::testing::TestWithParam<StillCase> {};

// A still camera leaves every ordinary layer in place; the "Background" layer stays too unless the
// view is within offsetX of one of its edges, where it creeps toward that side at 0.05 units/s.
TEST_P(ParallaxingStillCameraTest, BackgroundCreepsOnlyAtAnEdge) {
  const StillCase& c = GetParam();
  SceneryWorld world(0.1f);
  Layers layers;
  world.Build(
      [&](Engine& e) {
        SceneryWorld::AddCamera(e, c.cameraX);
        layers.far = SceneryWorld::AddSpriteObject(e, "Far", 20, 4, {0, 0, 4});
        layers.sky = SceneryWorld::AddSpriteObject(e, "Sky", c.skyWidth, 10, {0, 0, -1});
        layers.sky->tag(Parallaxing::kBackgroundTag);
        auto* parallaxing = e.CreateObject("Scenery")->AddComponent<Parallaxing>();
        parallaxing->smoothing = 10;
        parallaxing->backgroundSmoothing = 10;
        parallaxing->offsetX = 1;
        parallaxing->backgrounds = {layers.far->transform(), layers.sky->transform()};
      },
      c.name);
  world.Step(20);
  EXPECT_FLOAT_EQ(X(layers.far), 0.0f);
  EXPECT_NEAR(X(layers.sky), c.expectedSkyVelocity * 2.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ParallaxingStillCameraTest,
    ::testing::Values(
        // 40 wide: the view's edges stay well inside.
        StillCase{"Inside", 40, 0, 0},
        // Left edge at -10; the view's left edge c - e within 1 of it.
        StillCase{"NearLeftEdge", 20, -10 + kHalfView + 0.5f, -0.05f},
        StillCase{"NearRightEdge", 20, 10 - kHalfView - 0.5f, 0.05f},
        // No wider than the view plus twice the margin: both tests hold, the left one wins.
        StillCase{"NarrowerThanView", 16, 0, -0.05f}),
    [](const ::testing::TestParamInfo<StillCase>& info) { return info.param.name; });

TEST(ParallaxingTest, WithoutCameraLogsOnceAndMovesNothing) {
  SceneryWorld world(0.1f);
  GameObject* far = nullptr;
  world.Build([&](Engine& e) {
    far = SceneryWorld::AddSpriteObject(e, "Far", 20, 4, {1, 0, 4});
    auto* parallaxing = e.CreateObject("Scenery")->AddComponent<Parallaxing>();
    parallaxing->smoothing = 10;
    parallaxing->backgrounds = {far->transform(), engine::Ref<engine::Transform>()};
  });
  world.Step(5);
  EXPECT_EQ(world.log().Count("Parallaxing: no main camera"), 1);
  EXPECT_FLOAT_EQ(X(far), 1.0f);
}

// A layer destroyed during play is skipped; the others go on moving.
TEST(ParallaxingTest, DestroyedLayerIsSkipped) {
  SceneryWorld world(0.1f);
  Layers layers = BuildLayers(world, 10, 10, 60, 1);
  world.Step();
  world.engine().Destroy(layers.near);
  world.Step();
  SceneryWorld::MoveCamera(world.engine(), 1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(X(layers.far), 4.0f);
  EXPECT_EQ(world.log().Count("Parallaxing"), 0);
}

}  // namespace
