#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "render_world.h"

using namespace engine;

namespace {

// Stands in for a canvas: screen quads from a source that is not a component.
class Overlay : public DrawSource {
 public:
  int calls = 0;
  Screen seen;
  void CollectDrawItems(DrawList& list, const RenderContext& context) override {
    ++calls;
    seen = context.screen;
    list.Add(DrawList::Quad({10, 10}, {110, 60}, {0, 0}, {1, 1}, glm::vec4(1), kWhiteTexture, DrawSpace::Screen));
  }
};

TEST(RenderSystemTest, EveryFrameBuildsOneListFromSpritesParticlesAndOtherSources) {
  RenderWorld world;
  Overlay overlay;
  world.render().AddDrawSource(&overlay);
  world.render().screen(Screen{640, 480});
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    auto* back = e.CreateObject("Back")->AddComponent<SpriteRenderer>();
    back->sprite(Sprite::FromTexture(1, 100, 100));
    back->sortingOrder(-10);
    auto* dust = e.CreateObject("Dust")->AddComponent<ParticleSystem>();
    dust->rateOverTime = 0;
    dust->bursts = {{0.0f, 3, 1, 0.01f}};
    dust->startLifetime = 10.0f;
    auto* front = e.CreateObject("Front")->AddComponent<SpriteRenderer>();
    front->sprite(Sprite::FromTexture(2, 100, 100));
    front->sortingOrder(10);
  });
  world.Step();

  const DrawList& list = world.render().lastDrawList();
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.items()[0].texture, 1u);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.items()[size_t(i)].texture, kWhiteTexture);
  EXPECT_EQ(list.items()[4].texture, 2u);
  EXPECT_EQ(list.items()[5].space, DrawSpace::Screen);
  EXPECT_EQ(world.render().lastBatchCount(), 4u);
  EXPECT_EQ(overlay.calls, 1);
  EXPECT_EQ(overlay.seen.width, 640);

  world.Step(2);
  EXPECT_EQ(overlay.calls, 3);
  world.render().RemoveDrawSource(&overlay);
}

TEST(RenderSystemTest, ASceneWithoutCameraStillBuildsAndClearsBlack) {
  RenderWorld world;
  world.Build([&](Engine& e) {
    e.CreateObject("Lonely")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(1, 10, 10));
  });
  const RenderFrame& frame = world.Frame();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_EQ(frame.clearColor, glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(frame.list.size(), 1u);
}

TEST(RenderSystemTest, TheNextSceneStartsWithOnlyItsOwnRenderers) {
  RenderWorld world;
  world.Build([&](Engine& e) {
    for (int i = 0; i < 5; ++i) e.CreateObject("Old")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(1, 10, 10));
  });
  EXPECT_EQ(world.Frame().list.size(), 5u);
  world.Build([&](Engine& e) {
    e.CreateObject("New")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(1, 10, 10));
  }, "Next");
  EXPECT_EQ(world.render().drawSourceCount(), 1u);
  EXPECT_EQ(world.Frame().list.size(), 1u);
}

TEST(TextureStoreTest, KeepsPixelsByIdAndRefusesBadSizes) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  ASSERT_NE(store.Get(kWhiteTexture), nullptr);
  EXPECT_EQ(store.Get(kWhiteTexture)->rgba, (std::vector<std::uint8_t>{255, 255, 255, 255}));

  Image image(2, 2, Color{0, 0, 0, 1});
  image.Set(0, 0, Rgba8{255, 0, 0, 255});  // top-left
  const TextureId id = store.CreateFromImage(image, {TextureFilter::Linear, false, "test"});
  ASSERT_NE(id, kWhiteTexture);
  const Texture* texture = store.Get(id);
  EXPECT_EQ(texture->width, 2);
  // Upload order starts with the bottom row: the red pixel is in the second row.
  EXPECT_EQ(texture->rgba[8], 255);
  EXPECT_EQ(texture->rgba[0], 0);

  EXPECT_EQ(store.Create(2, 2, std::vector<std::uint8_t>(3), {TextureFilter::Linear, false, "short"}), kWhiteTexture);
  EXPECT_EQ(world.log().Count("\"short\""), 1);
  const auto revision = texture->revision;
  EXPECT_TRUE(store.Update(id, 1, 1, {1, 2, 3, 4}));
  EXPECT_EQ(store.Get(id)->revision, revision + 1);
  EXPECT_FALSE(store.Update(999, 1, 1, {1, 2, 3, 4}));
  EXPECT_EQ(store.Get(999), nullptr);
}

}  // namespace
