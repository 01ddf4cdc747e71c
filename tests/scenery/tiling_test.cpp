#include "scenery/tiling.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "scenery_world.h"

using engine::Engine;
using engine::GameObject;

namespace {

constexpr float kHalfView = 5.0f * 1280.0f / 720.0f;

// The x positions of every object of that name, in increasing order.
std::vector<float> StripXs(Engine& e, const std::string& name) {
  std::vector<float> xs;
  for (Tiling* t : e.FindObjectsOfType<Tiling>())
    if (t->gameObject()->name().starts_with(name)) xs.push_back(t->transform()->position().x);
  std::sort(xs.begin(), xs.end());
  return xs;
}

struct Strip {
  GameObject* parent = nullptr;
  GameObject* strip = nullptr;
  Tiling* tiling = nullptr;
};

Strip BuildStrip(SceneryWorld& world, float width, glm::vec3 at, float scaleX = 1.0f) {
  Strip s;
  world.Build([&](Engine& e) {
    SceneryWorld::AddCamera(e);
    s.parent = e.CreateObject("Layer");
    s.parent->transform()->position({0.0f, 1.0f, 2.0f});
    s.strip = SceneryWorld::AddSpriteObject(e, "Ground", width, 2, at, s.parent->transform());
    s.strip->transform()->localScale({scaleX, 1.0f, 1.0f});
    s.tiling = s.strip->AddComponent<Tiling>();
  });
  return s;
}

TEST(TilingTest, StartsWithAMarginOfThree) {
  EXPECT_EQ(Tiling().offsetX, 3);
  EXPECT_FALSE(Tiling().hasARightBuddy);
  EXPECT_FALSE(Tiling().hasALeftBuddy);
}

// Narrow enough for the view to come within 3 units of both edges at once: the right copy comes
// in the first frame, the left copy in the next, then nothing more while the camera stays.
TEST(TilingTest, NarrowStripMakesRightCopyFirstThenLeft) {
  SceneryWorld world;
  Strip s = BuildStrip(world, 16, {0, -3, 0});
  world.Step();
  EXPECT_TRUE(s.tiling->hasARightBuddy);
  EXPECT_FALSE(s.tiling->hasALeftBuddy);
  EXPECT_EQ(StripXs(world.engine(), "Ground"), (std::vector<float>{0.0f, 16.0f}));
  world.Step();
  EXPECT_TRUE(s.tiling->hasALeftBuddy);
  EXPECT_EQ(StripXs(world.engine(), "Ground"), (std::vector<float>{-16.0f, 0.0f, 16.0f}));
  EXPECT_EQ(world.log().Count("Tiling"), 0);
}

// A copy stands beside its original under the same parent, at the same height and depth, knows its
// inner neighbour and goes on tiling outward only.
TEST(TilingTest, CopyJoinsTheParentAndTilesOutward) {
  SceneryWorld world;
  Strip s = BuildStrip(world, 30, {0, -3, 0});
  world.Step(3);
  EXPECT_EQ(StripXs(world.engine(), "Ground").size(), 1u);

  // Right limit: 15 - e; the copy comes once the camera is within 3 of it.
  SceneryWorld::MoveCamera(world.engine(), 15.0f - kHalfView - 3.0f);
  world.Step();
  ASSERT_EQ(s.parent->transform()->childCount(), 2);
  Tiling* copy = s.parent->transform()->GetChild(1)->gameObject()->GetComponent<Tiling>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->hasALeftBuddy);
  EXPECT_FALSE(copy->hasARightBuddy);
  EXPECT_EQ(copy->transform()->position(), glm::vec3(30.0f, -3.0f, 0.0f));
  EXPECT_EQ(copy->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite(),
            s.strip->GetComponent<engine::SpriteRenderer>()->sprite());

  // Walking right across the copy makes one copy further right, never one to its left.
  for (float x = 16.0f; x <= 50.0f; x += 1.0f) {
    SceneryWorld::MoveCamera(world.engine(), x);
    world.Step();
  }
  EXPECT_EQ(StripXs(world.engine(), "Ground"), (std::vector<float>{0.0f, 30.0f, 60.0f}));
  EXPECT_FALSE(s.tiling->hasALeftBuddy);

  // Back to the far left: the original makes its left copy, which goes on leftward.
  SceneryWorld::MoveCamera(world.engine(), -40.0f);
  world.Step(3);
  EXPECT_EQ(StripXs(world.engine(), "Ground"), (std::vector<float>{-60.0f, -30.0f, 0.0f, 30.0f, 60.0f}));
  EXPECT_EQ(s.parent->transform()->childCount(), 5);
}

// A camera that jumps far still grows the strip one copy per object per frame.
TEST(TilingTest, AtMostOneCopyPerObjectPerFrame) {
  SceneryWorld world;
  Strip s = BuildStrip(world, 30, {0, 0, 0});
  world.Step();
  EXPECT_EQ(StripXs(world.engine(), "Ground").size(), 1u);
  SceneryWorld::MoveCamera(world.engine(), 100.0f);
  world.Step();
  EXPECT_EQ(StripXs(world.engine(), "Ground").size(), 2u);
  world.Step();
  EXPECT_EQ(StripXs(world.engine(), "Ground").size(), 3u);
  EXPECT_FALSE(s.tiling->hasALeftBuddy);
}

// The copy's offset is the sprite width times the horizontal scale, so scaled copies touch.
TEST(TilingTest, ScaledStripCopiesTouch) {
  SceneryWorld world;
  Strip s = BuildStrip(world, 10, {0, 0, 0}, 2.0f);
  world.Step();
  EXPECT_FLOAT_EQ(s.tiling->SpriteWidth(), 10.0f);
  EXPECT_EQ(StripXs(world.engine(), "Ground"), (std::vector<float>{0.0f, 20.0f}));
}

TEST(TilingTest, WithoutSpriteLogsAndMakesNoCopies) {
  SceneryWorld world;
  world.Build([&](Engine& e) {
    SceneryWorld::AddCamera(e);
    e.CreateObject("Bare")->AddComponent<Tiling>();
  });
  world.Step(5);
  EXPECT_EQ(world.log().Count("Tiling: no sprite to tile on Bare"), 1);
  EXPECT_EQ(world.engine().FindObjectsOfType<Tiling>().size(), 1u);
}

}  // namespace
