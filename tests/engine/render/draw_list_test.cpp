#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "render_world.h"

using namespace engine;

namespace {

DrawItem Item(DrawSpace space, int layer, int order, float depth, TextureId texture = 0) {
  DrawItem item = DrawList::Quad({0, 0}, {1, 1}, {0, 0}, {1, 1}, glm::vec4(1), texture, space);
  item.sortingLayer = layer;
  item.order = order;
  item.depth = depth;
  return item;
}

TEST(DrawListTest, SortsWorldByLayerOrderDepthThenAddingAndPutsScreenOnTop) {
  DrawList list;
  // Each item's texture names its expected place in the drawing order.
  list.Add(Item(DrawSpace::Screen, 0, 0, 0, 8));
  list.Add(Item(DrawSpace::World, 1, -5, 0, 6));
  list.Add(Item(DrawSpace::World, 0, 2, 0, 5));
  list.Add(Item(DrawSpace::World, 0, 0, 1, 2));   // nearer than the one at depth 3: later
  list.Add(Item(DrawSpace::World, 0, 0, 3, 1));
  list.Add(Item(DrawSpace::World, 0, 0, 1, 3));   // equal to the earlier one: adding order
  list.Add(Item(DrawSpace::Screen, -1, 0, 0, 7));
  list.Add(Item(DrawSpace::World, 0, 1, -2, 4));
  list.Add(Item(DrawSpace::Screen, 0, 0, 5, 9));  // depth means nothing on screen
  list.Add(Item(DrawSpace::World, -1, 100, 0, 0));
  list.Sort();
  std::vector<TextureId> order;
  for (const DrawItem& item : list.items()) order.push_back(item.texture);
  EXPECT_EQ(order, (std::vector<TextureId>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Busy frames have thousands of items over a few layers and orders; others spread over many.
// Either way the list comes out as a stable sort by layer, order and depth (farthest first) would
// leave it, world before screen, whatever the signs and sizes of the values.
TEST(DrawListTest, SortsAsAStableSortByLayerOrderAndDepthWouldWhateverTheMix) {
  struct Case {
    const char* name;
    int items;
    int orders;  // distinct drawing orders in use
    bool deep;   // depths spread out (else most items at one depth)
  };
  const int extremes[] = {std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()};
  const float depths[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, -1e30f, 1e30f};
  for (const Case& c : {Case{"crowd", 3000, 12, false}, Case{"many orders", 2000, 300, true},
                        Case{"extremes", 500, 5, true}}) {
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t bound) {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) % bound;
    };
    DrawList list;
    std::vector<DrawItem> added;
    for (int i = 0; i < c.items; ++i) {
      const bool extreme = std::string(c.name) == "extremes";
      const int layer = extreme ? extremes[next(5)] : int(next(3)) - 1;
      const int order = extreme ? extremes[next(5)] : int(next(std::uint32_t(c.orders))) - c.orders / 2;
      const float depth = c.deep ? depths[next(7)] : (next(10) == 0 ? 1.0f : 0.0f);
      const DrawSpace space = next(8) == 0 ? DrawSpace::Screen : DrawSpace::World;
      DrawItem item = Item(space, layer, order, depth, TextureId(i));
      added.push_back(item);
      list.Add(item);
    }
    std::stable_sort(added.begin(), added.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.space != b.space) return a.space < b.space;
      if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
      if (a.order != b.order) return a.order < b.order;
      const float da = a.space == DrawSpace::World ? a.depth : 0.0f;
      const float db = b.space == DrawSpace::World ? b.depth : 0.0f;
      return da > db;
    });
    list.Sort();
    std::vector<TextureId> expected, got;
    for (const DrawItem& item : added) expected.push_back(item.texture);
    for (const DrawItem& item : list.items()) got.push_back(item.texture);
    EXPECT_EQ(got, expected) << c.name;
  }
}

TEST(DrawListTest, BatchesBreakOnTextureMaterialBlendClipAndSpace) {
  const auto lit = Material::MakeLit("Lit");
  DrawList list;
  auto add = [&](auto change) {
    DrawItem item = Item(DrawSpace::World, 0, 0, 0, 1);
    change(item);
    list.Add(item);
  };
  add([](DrawItem&) {});
  add([](DrawItem&) {});
  add([](DrawItem& i) { i.texture = 2; });
  add([&](DrawItem& i) { i.texture = 2; i.material = lit.get(); });
  add([&](DrawItem& i) { i.texture = 2; i.material = lit.get(); i.blend = BlendMode::Additive; });
  add([](DrawItem& i) { i.space = DrawSpace::Screen; i.texture = 2; });
  add([](DrawItem& i) { i.space = DrawSpace::Screen; i.texture = 2; i.clipped = true; i.clipRect = {0, 0, 10, 10}; });
  add([](DrawItem& i) { i.space = DrawSpace::Screen; i.texture = 2; i.clipped = true; i.clipRect = {0, 0, 10, 10}; });
  add([](DrawItem& i) { i.space = DrawSpace::Screen; i.texture = 2; i.clipped = true; i.clipRect = {5, 0, 10, 10}; });
  list.Sort();
  const auto& batches = list.BuildBatches();
  std::vector<std::size_t> counts;
  for (const DrawBatch& b : batches) counts.push_back(b.count);
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 1, 1, 1, 1, 2, 1}));
  EXPECT_EQ(batches[2].material, lit.get());
  EXPECT_EQ(batches[3].blend, BlendMode::Additive);
}

// A frame of 2,000 sprites over four textures, each texture on its own drawing order as the
// scenery layers are, comes out in four draw calls whatever order the objects were made in.
TEST(DrawListTest, TwoThousandSpritesOverFourTexturesMakeFourBatches) {
  RenderWorld world;
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    std::vector<SpritePtr> sprites;
    for (TextureId t = 1; t <= 4; ++t) sprites.push_back(Sprite::FromTexture(t, 32, 32));
    for (int i = 0; i < 2000; ++i) {
      auto* r = e.CreateObject("S" + std::to_string(i))->AddComponent<SpriteRenderer>();
      r->sprite(sprites[size_t(i % 4)]);
      r->sortingOrder(i % 4);
      r->transform()->position({float(i % 50) * 0.2f, float(i / 50) * 0.2f, 0});
    }
  });
  world.Step();
  EXPECT_EQ(world.render().lastDrawList().size(), 2000u);
  EXPECT_EQ(world.render().lastBatchCount(), 4u);
}

}  // namespace
