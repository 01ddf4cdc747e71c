/*
 * Builds each arena's scenery in a headless world and checks its pictures, its cover of the view,
 * its lights and the torch flicker. ArenaWorld adds the render system first; BuildArena then
 * creates the rig, the main camera and the save system before it calls BuildArenaScenery, and
 * keeps the returned layers and strips for the tests. Tests that travel move the rig a little per
 * frame and step the world, then compare sprite bounds with the edges of the view. Picture tests
 * read pixels from the render system's texture store instead.
 */
#include "content/arenas/arena_scenery.h"
#include "content/arenas/torch_flicker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "scenery/parallaxing.h"
#include "engine/store/preferences.h"
#include "persistence/save_system.h"
#include "scenery/tiling.h"
#include "support/game_world.h"

using engine::Engine;
using engine::GameObject;

namespace {

// The render system exists as soon as the world does, so a test can set the screen shape through
// render before it builds the arena.
struct ArenaWorld : GameWorld {
  ArenaWorld() : render(*engine().AddSystem<engine::RenderSystem>()) {}
  engine::RenderSystem& render;
  ArenaScenery scenery;

  // The camera hangs under the rig, so a test moves the view by moving the rig. An orthographic
  // size of 5 is half the view's height: 10 units high, and at 1280 by 720 about 17.8 wide.
  void BuildArena(ArenaKind kind, float cameraX = 0.0f) {
    Build(
        [&](Engine& e) {
          GameObject* rig = e.CreateObject("CameraRig");
          rig->transform()->position({cameraX, 0.0f, -10.0f});
          GameObject* cam = e.CreateObject("Main Camera", rig->transform());
          cam->tag(engine::Camera::kMainCameraTag);
          cam->AddComponent<engine::Camera>()->orthographicSize(5.0f);
          e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
          scenery = BuildArenaScenery(e, kind, rig->transform());
        },
        ArenaSceneName(kind));
  }
};

// The world x range a tiled strip and its copies cover.
std::pair<float, float> StripSpan(const GameObject* strip) {
  // Both ends start inverted, so the first copy found sets them. With no copy at all the result is
  // {1e9, -1e9}, which fails both cover checks of the callers.
  float minX = 1e9f;
  float maxX = -1e9f;
  // Copies are looked for among the children of the strip's own parent and recognised by having
  // exactly the strip's name, so the strip itself is counted too. A copy renamed or moved to
  // another parent would drop out of the span.
  for (engine::Transform* copy : strip->transform()->parent()->children()) {
    const auto* r = copy->gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!r || copy->gameObject()->name() != strip->name()) continue;
    minX = std::min(minX, r->bounds().min().x);
    maxX = std::max(maxX, r->bounds().max().x);
  }
  return {minX, maxX};
}

class ArenaSceneryTest : public ::testing::TestWithParam<ArenaKind> {};

TEST_P(ArenaSceneryTest, BuildsAndRunsWithoutALogLine) {
  ArenaWorld world;
  world.BuildArena(GetParam());
  world.StepSeconds(2.0);
  // A line of any level fails the test, information included, and its text becomes the failure
  // message.
  for (const engine::LogLine& line : world.log().Captured()) ADD_FAILURE() << line.text;
  EXPECT_EQ(world.scenery.groundY, kArenaGroundY);
  ASSERT_NE(world.scenery.root, nullptr);
  EXPECT_NE(world.scenery.root->GetComponent<Parallaxing>(), nullptr);
}

TEST_P(ArenaSceneryTest, EveryLayerHasAPicture) {
  ArenaWorld world;
  world.BuildArena(GetParam());
  world.Step();
  ASSERT_EQ(world.scenery.layers.size(), 5u);
  EXPECT_TRUE(world.scenery.layers.front()->CompareTag("Background"));
  // Starts below the order expected of the first layer. Later layers must be strictly greater, so
  // two layers sharing one order fail as well.
  int previousOrder = -1000;
  for (GameObject* layer : world.scenery.layers) {
    const auto* renderer = layer->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr) << layer->name();
    ASSERT_NE(renderer->sprite(), nullptr) << layer->name();
    const engine::Texture* texture = world.render.textures().Get(renderer->sprite()->texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->width, 256) << layer->name();
    // Far to near: each layer is drawn over the one before.
    EXPECT_GT(renderer->sortingOrder(), previousOrder) << layer->name();
    previousOrder = renderer->sortingOrder();
  }
  // The sky is drawn at its painted size, never stretched to the view, so its edge tests agree
  // with what is shown.
  EXPECT_EQ(world.scenery.layers.front()->transform()->localScale(), glm::vec3(1.0f));
}

// From a 4:3 tablet to a 21:9 phone, and after the window changes shape mid-match (F11), the sky
// and every strip reach past all four edges of the view wherever the camera goes.
TEST_P(ArenaSceneryTest, EveryLayerCoversTheViewOnEveryScreenShape) {
  struct Case {
    engine::Screen built, shown;
  };
  // The first five cases keep the shape they were built with. The last two change it afterwards:
  // 16:9 to 21:9 widens half the view from 8.89 to 11.67 units, and 21:9 to 4:3 narrows it to
  // 6.67.
  const Case cases[] = {{{1024, 768}, {1024, 768}}, {{1440, 1080}, {1440, 1080}}, {{1920, 1080}, {1920, 1080}},
                        {{2400, 1080}, {2400, 1080}}, {{2520, 1080}, {2520, 1080}}, {{1280, 720}, {2520, 1080}},
                        {{2520, 1080}, {1024, 768}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.built.width) + "x" + std::to_string(c.built.height) + " shown at " +
                 std::to_string(c.shown.width) + "x" + std::to_string(c.shown.height));
    ArenaWorld world;
    world.render.screen(c.built);
    world.BuildArena(GetParam());
    world.Step();
    // Set only after the build and one frame, so the scenery has to fit a shape it did not know
    // when it was made.
    world.render.screen(c.shown);
    // The height is fixed at 5 units either way and the width follows the aspect: 5 * 2520 / 1080
    // gives 11.67.
    const float halfWidth = 5.0f * float(c.shown.width) / float(c.shown.height);
    engine::Transform* rig = world.engine().Find("CameraRig")->transform();
    for (float x : {0.0f, 25.0f, -30.0f}) {
      // Each frame covers a twentieth of the remaining way, so 240 frames leave 0.95^240, about
      // 0.0000045 of it. The gradual move gives the strips frames in which to add copies, which
      // one jump would not.
      for (int i = 0; i < 240; ++i) {
        const glm::vec3 p = rig->position();
        rig->position({p.x + (x - p.x) / 20.0f, p.y, p.z});
        world.Step();
      }
      // Measured from where the rig really is, since the easing comes close to x without quite
      // reaching it.
      const float left = rig->position().x - halfWidth;
      const float right = rig->position().x + halfWidth;
      const auto* sky = world.scenery.layers.front()->GetComponent<engine::SpriteRenderer>();
      EXPECT_LE(sky->bounds().min().x, left) << "sky at " << x;
      EXPECT_GE(sky->bounds().max().x, right) << "sky at " << x;
      EXPECT_LE(sky->bounds().min().y, rig->position().y - 5.0f) << "sky at " << x;
      EXPECT_GE(sky->bounds().max().y, rig->position().y + 5.0f) << "sky at " << x;
      for (GameObject* strip : world.scenery.strips) {
        const auto [minX, maxX] = StripSpan(strip);
        EXPECT_LE(minX, left) << strip->name() << " at " << x;
        EXPECT_GE(maxX, right) << strip->name() << " at " << x;
      }
    }
  }
}

// Each strip's picture repeats: its right pixel column leads into its left one as smoothly as any
// column leads into the next inside the picture.
TEST_P(ArenaSceneryTest, StripsTileWithoutASeam) {
  ArenaWorld world;
  world.BuildArena(GetParam());
  ASSERT_EQ(world.scenery.strips.size(), 5u);
  for (GameObject* strip : world.scenery.strips) {
    const auto* renderer = strip->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(strip->GetComponent<Tiling>(), nullptr);
    const engine::Texture* t = world.render.textures().Get(renderer->sprite()->texture);
    ASSERT_NE(t, nullptr);
    // The mean absolute difference of two pixel columns over all rows and the four RGBA bytes, so
    // from 0 to 255. Pixels lie row by row: column a of row y starts at byte (y * width + a) * 4.
    const auto columnDifference = [&](int a, int b) {
      double sum = 0;
      for (int y = 0; y < t->height; ++y)
        for (int ch = 0; ch < 4; ++ch)
          sum += std::abs(int(t->rgba[(std::size_t(y) * t->width + a) * 4 + ch]) -
                          int(t->rgba[(std::size_t(y) * t->width + b) * 4 + ch]));
      return sum / (t->height * 4.0);
    };
    // Column 0 and the last column become neighbours where one copy meets the next.
    const double seam = columnDifference(0, t->width - 1);
    std::vector<double> inside;
    for (int x = 0; x + 1 < t->width; ++x) inside.push_back(columnDifference(x, x + 1));
    std::sort(inside.begin(), inside.end());
    // The 99th percentile of the sorted differences. A picture 1024 wide has 1023 neighbouring
    // pairs, and 1023 * 99 / 100 is index 1012, which leaves ten larger ones above it. Hard
    // outlines in the painting thus cannot excuse a visible seam.
    const double typical = inside[inside.size() * 99 / 100];
    EXPECT_LT(seam, 4.0) << strip->name();
    EXPECT_LE(seam, typical) << strip->name() << ": 99% of neighbouring columns differ by at most " << typical;
  }
}

// Walking the camera far to either side keeps every strip under the whole view.
TEST_P(ArenaSceneryTest, StripsCoverTheViewAfterTravel) {
  ArenaWorld world;
  world.BuildArena(GetParam());
  engine::Transform* rig = world.engine().Find("CameraRig")->transform();
  // The targets go out to the right and then far back to the left, so the strips have to grow on
  // both sides.
  for (float x : {30.0f, 60.0f, -20.0f, -70.0f}) {
    for (int i = 0; i < 240; ++i) {
      const glm::vec3 p = rig->position();
      rig->position({p.x + (x - p.x) / 20.0f, p.y, p.z});
      world.Step();
    }
    // Assumes the default 1280 by 720 screen, half a width of 8.89 units: at x = 30 a strip must
    // reach from 21.11 to 38.89. A different default would need a change here.
    const float left = x - 5.0f * 1280.0f / 720.0f;
    const float right = x + 5.0f * 1280.0f / 720.0f;
    for (GameObject* strip : world.scenery.strips) {
      const auto [minX, maxX] = StripSpan(strip);
      EXPECT_LE(minX, left) << strip->name() << " at " << x;
      EXPECT_GE(maxX, right) << strip->name() << " at " << x;
    }
  }
  // Lights stay within the renderer's limit however far the strips have grown.
  EXPECT_LE(world.engine().FindObjectsOfType<engine::Light2D>().size(), engine::RenderSystem::kMaxLights);
}

// Every picture of the scenery can let its pixels go once a window holds them: its painter paints
// the same pixels again (a screenshot's reader, a lost GL context).
TEST_P(ArenaSceneryTest, EveryPictureIsReleasedAndRepaintedTheSame) {
  ArenaWorld world;
  world.BuildArena(GetParam());
  world.Step();
  engine::TextureStore& textures = world.render.textures();
  const std::string prefix = ArenaSceneName(GetParam());
  int pictures = 0;
  for (engine::TextureId id = 1; id < textures.Count(); ++id) {
    // Keeps the textures whose name starts with the scene's name; rfind from position 0 can match
    // only at the start. Pictures that belong to no arena are skipped.
    if (textures.Get(id)->options.name.rfind(prefix, 0) != 0) continue;
    SCOPED_TRACE(textures.Get(id)->options.name);
    // A copy, because Release lets go of the pixels that a reference would point to.
    const std::vector<std::uint8_t> painted = textures.Get(id)->rgba;
    // Without pixels here, the comparison after the repaint would prove nothing.
    ASSERT_FALSE(painted.empty());
    ASSERT_TRUE(textures.Release(id));
    EXPECT_EQ(textures.GetPainted(id)->rgba, painted);
    ++pictures;
  }
  EXPECT_GE(pictures, 6);  // sky, clouds or ceiling, far, mid, near, ground
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaSceneryTest,
                         ::testing::Values(ArenaKind::Forest, ArenaKind::Cave, ArenaKind::Castle),
                         [](const ::testing::TestParamInfo<ArenaKind>& info) { return std::string(ArenaSceneName(info.param)); });

// Scenes are opened by these names, and the scenery's texture names begin with them, so a renamed
// one breaks more than this test.
TEST(ArenaSceneryNames, AreTheSceneNames) {
  EXPECT_STREQ(ArenaSceneName(ArenaKind::Forest), "ArenaForest");
  EXPECT_STREQ(ArenaSceneName(ArenaKind::Cave), "ArenaCave");
  EXPECT_STREQ(ArenaSceneName(ArenaKind::Castle), "ArenaCastle");
}

TEST(ArenaSceneryErrors, WithoutCameraLogsOneLineAndBuildsNothing) {
  ArenaWorld world;
  ArenaScenery scenery;
  // BuildArena would create a camera, so the builder is called directly with none in the scene. A
  // null root is how the caller learns that nothing was built.
  world.Build([&](Engine& e) { scenery = BuildArenaScenery(e, ArenaKind::Forest, nullptr); });
  EXPECT_EQ(world.log().Count("ArenaScenery: no main camera for ArenaForest"), 1);
  EXPECT_EQ(scenery.root, nullptr);
}

}  // namespace

namespace {

// Torches and crystals waver around their set intensity, never beyond the flicker amount.
TEST(TorchFlickerTest, LightWaversWithinItsAmount) {
  GameWorld world;
  engine::Light2D* light = nullptr;
  world.Build([&](Engine& e) {
    GameObject* torch = e.CreateObject("Torch");
    light = torch->AddComponent<engine::Light2D>();
    light->intensity(2.0f);
    torch->AddComponent<TorchFlicker>()->amount = 0.25f;
  });
  // Both start outside the range the light can take, so the first frame replaces them.
  float low = 10.0f;
  float high = 0.0f;
  for (int i = 0; i < 300; ++i) {
    world.Step();
    low = std::min(low, light->intensity());
    high = std::max(high, light->intensity());
  }
  // With intensity 2 and amount 0.25 the light may move between 1.5 and 2.5, give or take
  // rounding. The last check asks for a spread above 0.3, so a light that stands still fails.
  EXPECT_GE(low, 2.0f * 0.75f - 1e-4f);
  EXPECT_LE(high, 2.0f * 1.25f + 1e-4f);
  EXPECT_GT(high - low, 0.3f);
}

// The saved visual-effects setting: off, the castle's layers are plain and its light object and
// every torch or crystal glow are off; on, they are lit.
TEST(ArenaSceneryLightsTest, TheVisualEffectsSettingSwitchesTheGlowsAndTheCastlesMaterials) {
  for (ArenaKind kind : kArenaKinds)
    for (bool on : {true, false}) {
      ArenaWorld world;
      Save record;
      record.visualEffectsIsActive = on;
      // Stored before the arena is built, so the setting is already in place when the save system
      // and the scenery are created.
      engine::Preferences::Of(world.engine()).SetString(kSavedDataKey, engine::ToJson(record));
      world.BuildArena(kind);
      world.Step();
      int glows = 0;
      // The argument true includes inactive objects. Without it the switched-off lights would not
      // be found, and the off case would check nothing.
      for (engine::Light2D* light : world.engine().FindObjectsOfType<engine::Light2D>(true)) {
        ++glows;
        EXPECT_EQ(light->gameObject()->activeInHierarchy(), on) << ArenaSceneName(kind) << " on " << on;
      }
      // The forest may have no lights; the other arenas must have at least one, or the loop above
      // would pass without checking any.
      if (kind != ArenaKind::Forest) {
        EXPECT_GT(glows, 0) << ArenaSceneName(kind);
      }
      if (kind != ArenaKind::Castle) continue;
      GameObject* castleLights = nullptr;
      // Goes through all objects of the scene, since the one wanted is inactive when the setting
      // is off.
      for (const auto& o : world.engine().activeScene().objects())
        if (o->name() == "CastleLights") castleLights = o.get();
      ASSERT_NE(castleLights, nullptr);
      EXPECT_EQ(castleLights->activeSelf(), on);
      for (GameObject* strip : world.scenery.strips) {
        const engine::MaterialPtr& material = strip->GetComponent<engine::SpriteRenderer>()->material();
        // A strip without a material counts as unlit.
        const bool lit = material && material->lit();
        // The clouds stay unlit under both settings; the other strips follow the setting.
        const bool litWhenOn = strip->name() != "CloudsStrip";
        EXPECT_EQ(lit, on && litWhenOn) << strip->name() << " on " << on;
      }
      for (const engine::LogLine& line : world.log().Captured()) ADD_FAILURE() << line.text;
    }
}

}  // namespace
