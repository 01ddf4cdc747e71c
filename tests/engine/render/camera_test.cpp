/*
 * Checks how the engine picks its main camera and how a camera converts between world points and
 * screen pixels. Scenes are made inside the callback passed to RenderWorld::Build, and the
 * pointers caught there are then switched, retagged or destroyed. The outcome is read from
 * Camera::main, from the frame that world.Frame() returns, or from the conversion methods. Where
 * cameras must be told apart in a frame, their background colours do it.
 */
#include <gtest/gtest.h>

#include "render_world.h"

using namespace engine;

namespace {

TEST(CameraTest, MainPrefersTheTaggedCameraThatIsOn) {
  RenderWorld world;
  Camera* untagged = nullptr;
  Camera* tagged = nullptr;
  world.Build([&](Engine& e) {
    untagged = e.CreateObject("Side Camera")->AddComponent<Camera>();
    tagged = RenderWorld::AddCamera(e);
  });
  // Both cameras are on here, and the tagged one wins although it was created second, so creation
  // order does not decide.
  EXPECT_EQ(Camera::main(world.engine()), tagged);
  tagged->enabled(false);
  EXPECT_EQ(Camera::main(world.engine()), untagged);
  untagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  // The tagged camera was switched off through its component, so enabling the component is enough.
  // The other camera's object stays inactive.
  tagged->enabled(true);
  EXPECT_EQ(Camera::main(world.engine()), tagged);
}

// The render system keeps the cameras that are on instead of searching the scene each frame;
// each change below must show in the very next built frame.
TEST(CameraTest, TheCachedMainCameraFollowsEveryChange) {
  RenderWorld world;
  Camera* side = nullptr;
  Camera* tagged = nullptr;
  world.Build([&](Engine& e) {
    side = e.CreateObject("Side Camera")->AddComponent<Camera>();
    side->backgroundColor({0, 1, 0, 1});
    tagged = RenderWorld::AddCamera(e);
    tagged->backgroundColor({1, 0, 0, 1});
  });
  // Names the camera behind a frame by its clear colour: green means side, red means tagged. The
  // two backgrounds must therefore stay different. Only side is dereferenced, so the lambda can
  // still be called after tagged has been destroyed.
  auto drawnThrough = [&]() -> Camera* {
    const RenderFrame& frame = world.Frame();
    if (!frame.hasCamera) return nullptr;
    return frame.clearColor == side->backgroundColor() ? side : tagged;
  };
  EXPECT_EQ(drawnThrough(), tagged);

  tagged->enabled(false);
  EXPECT_EQ(drawnThrough(), side) << "disabled";
  tagged->enabled(true);
  EXPECT_EQ(drawnThrough(), tagged) << "enabled again";

  // Both tags change before the next frame is built, so the moment with no tagged camera is not
  // observed.
  tagged->gameObject()->tag("Untagged");
  side->gameObject()->tag(Camera::kMainCameraTag);
  EXPECT_EQ(drawnThrough(), side) << "tags swapped";
  EXPECT_EQ(Camera::main(world.engine()), side);
  side->gameObject()->tag("Untagged");
  tagged->gameObject()->tag(Camera::kMainCameraTag);
  EXPECT_EQ(drawnThrough(), tagged) << "tags swapped back";

  world.engine().Destroy(tagged->gameObject());
  world.Step();
  EXPECT_EQ(drawnThrough(), side) << "destroyed";
  EXPECT_EQ(Camera::main(world.engine()), side);

  side->gameObject()->SetActive(false);
  EXPECT_FALSE(world.Frame().hasCamera) << "none left on";
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  side->gameObject()->SetActive(true);
  EXPECT_EQ(drawnThrough(), side) << "its object on again";
}

TEST(CameraTest, ASceneChangeLeavesNoCameraOfTheOldScene) {
  RenderWorld world;
  // Red here and blue in the third scene: the last check would fail if the old camera's colour
  // were still used.
  world.Build([](Engine& e) { RenderWorld::AddCamera(e)->backgroundColor({1, 0, 0, 1}); }, "Old");
  ASSERT_TRUE(world.Frame().hasCamera);
  world.Build([](Engine&) {}, "Empty");
  EXPECT_FALSE(world.Frame().hasCamera);
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
  world.Build([](Engine& e) { RenderWorld::AddCamera(e)->backgroundColor({0, 0, 1, 1}); }, "New");
  EXPECT_EQ(world.Frame().clearColor, glm::vec4(0, 0, 1, 1));
}

TEST(CameraTest, ACopiedCameraIsItsOwn) {
  RenderWorld world;
  Camera* original = nullptr;
  world.Build([&](Engine& e) { original = RenderWorld::AddCamera(e); });
  GameObject* copy = world.engine().Instantiate(original->gameObject());
  ASSERT_NE(copy, nullptr);
  // With the original gone the copy must be found by itself, and once the copy is gone too,
  // neither may remain as main camera.
  world.engine().Destroy(original->gameObject());
  world.Step();
  EXPECT_EQ(Camera::main(world.engine()), copy->GetComponent<Camera>());
  world.engine().Destroy(copy);
  world.Step();
  EXPECT_EQ(Camera::main(world.engine()), nullptr);
}

TEST(CameraTest, WorldAndScreenPointsMatchBothWays) {
  RenderWorld world;
  Camera* camera = nullptr;
  // Size 5 is half the view's height, and the view is centred on (2, 1). At 1280x720 half the
  // width is 5 * 1280 / 720, about 8.89 units.
  world.Build([&](Engine& e) { camera = RenderWorld::AddCamera(e, 5.0f, {2.0f, 1.0f}); });
  const Screen screen{1280, 720};
  EXPECT_NEAR(camera->HalfViewWidth(screen), 5.0f * 1280.0f / 720.0f, 1e-4f);

  struct Case {
    glm::vec3 world;
    glm::vec2 pixels;
  };
  const float halfWidth = camera->HalfViewWidth(screen);
  // Pixels count from the bottom-left corner with y upwards. In the last case 2.5 units above the
  // centre is half of the half-height: 360 + 0.5 * 360 = 540.
  const Case cases[] = {
      {{2, 1, 0}, {640, 360}},                       // the view's centre
      {{2 - halfWidth, 1 - 5, 0}, {0, 0}},           // bottom-left corner
      {{2 + halfWidth, 1 + 5, 0}, {1280, 720}},      // top-right corner
      {{2, 1 + 2.5f, 0}, {640, 540}},
  };
  for (const Case& c : cases) {
    const glm::vec3 p = camera->WorldToScreenPoint(c.world, screen);
    EXPECT_NEAR(p.x, c.pixels.x, 1e-2f);
    EXPECT_NEAR(p.y, c.pixels.y, 1e-2f);
    // The z of a screen point is its depth from the camera. Points at world z 0 give 10, and
    // handing 10 back returns them to z 0.
    EXPECT_NEAR(p.z, 10.0f, 1e-4f);
    const glm::vec3 back = camera->ScreenToWorldPoint(glm::vec3(c.pixels, 10.0f), screen);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    EXPECT_NEAR(back.z, 0.0f, 1e-4f);
  }
}

TEST(CameraTest, TheRenderSystemScreenDecidesTheViewWidth) {
  RenderWorld world;
  Camera* camera = nullptr;
  world.Build([&](Engine& e) { camera = RenderWorld::AddCamera(e, 4.0f); });
  // A square screen makes the half-width equal to the size, 4, so world (4, 4) is the top-right
  // corner at pixel (800, 800). No screen is passed below, so the one set here must be used.
  world.render().screen(Screen{800, 800});
  EXPECT_NEAR(camera->WorldToScreenPoint(glm::vec3(4, 4, 0)).x, 800.0f, 1e-2f);
  EXPECT_NEAR(camera->WorldToScreenPoint(glm::vec3(4, 4, 0)).y, 800.0f, 1e-2f);

  const RenderFrame& frame = world.Frame();
  EXPECT_TRUE(frame.hasCamera);
  // The bottom-right corner of the same view must land on clip position (1, -1).
  const glm::vec4 corner = frame.worldToClip * glm::vec4(4, -4, 0, 1);
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, -1.0f, 1e-5f);
}

TEST(CameraTest, RefusesANonPositiveSize) {
  RenderWorld world;
  Camera* camera = nullptr;
  world.Build([&](Engine& e) { camera = RenderWorld::AddCamera(e, 3.0f); });
  // The refused value leaves the earlier size of 3 in place and logs one message.
  camera->orthographicSize(0.0f);
  EXPECT_EQ(camera->orthographicSize(), 3.0f);
  EXPECT_EQ(world.log().Count("orthographic size must be above 0"), 1);
}

}  // namespace
