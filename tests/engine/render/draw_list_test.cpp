/*
 * Checks how a frame's quads are put in drawing order, joined into batches and given their lights.
 * Items enter a DrawList through Add, Sort orders them, and BuildBatches then joins neighbours
 * that can share a draw, so the tests make these calls in that order. The sorting tests use the
 * texture id as a tag, to read back where each item ended up. The light tests compare indices into
 * the vector of lights they passed in, and the last test goes the whole way from sprite objects to
 * a batch count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"
#include "engine/render/sprite_renderer.h"
#include "render_world.h"

using namespace engine;

namespace {

// Every item gets the same white unit quad, so only space, layer, order, depth and the order of
// adding can decide its place in the sorting tests.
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
  // Layer outranks order: order -5 on layer 1 draws after order 2 on layer 0, just as order 100 on
  // layer -1 below draws first of all.
  list.Add(Item(DrawSpace::World, 1, -5, 0, 6));
  list.Add(Item(DrawSpace::World, 0, 2, 0, 5));
  list.Add(Item(DrawSpace::World, 0, 0, 1, 2));   // nearer than the one at depth 3: later
  list.Add(Item(DrawSpace::World, 0, 0, 3, 1));
  list.Add(Item(DrawSpace::World, 0, 0, 1, 3));   // equal to the earlier one: adding order
  // Space outranks layer: layer -1 on screen still follows layer 1 of the world, and comes first
  // only among the screen items.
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
  // The ends of the int range catch a sort that subtracts values or packs them into too few bits,
  // since either would wrap and misplace them.
  const int extremes[] = {std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()};
  // 0.0f and -0.0f compare equal although their bits differ, so items at these two depths must
  // keep their adding order.
  const float depths[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, -1e30f, 1e30f};
  for (const Case& c : {Case{"crowd", 3000, 12, false}, Case{"many orders", 2000, 300, true},
                        Case{"extremes", 500, 5, true}}) {
    // A fixed seed makes each case produce the same items on every run, so a failure can be
    // repeated. The unsigned arithmetic wraps by definition.
    std::uint32_t seed = 12345;
    auto next = [&](std::uint32_t bound) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short cycles, so they are shifted out before
      // the remainder is taken.
      return (seed >> 8) % bound;
    };
    DrawList list;
    std::vector<DrawItem> added;
    for (int i = 0; i < c.items; ++i) {
      const bool extreme = std::string(c.name) == "extremes";
      const int layer = extreme ? extremes[next(5)] : int(next(3)) - 1;
      // Orders are centred on zero to mix signs: 12 orders give -6 to 5, and 300 give -150 to 149.
      const int order = extreme ? extremes[next(5)] : int(next(std::uint32_t(c.orders))) - c.orders / 2;
      const float depth = c.deep ? depths[next(7)] : (next(10) == 0 ? 1.0f : 0.0f);
      const DrawSpace space = next(8) == 0 ? DrawSpace::Screen : DrawSpace::World;
      // The running number as texture makes each item unique, so two items with equal sorting
      // fields that swap places are noticed.
      DrawItem item = Item(space, layer, order, depth, TextureId(i));
      added.push_back(item);
      list.Add(item);
    }
    // The reference order. Comparing a.space < b.space puts the world first only while World has
    // the lower value in DrawSpace.
    std::stable_sort(added.begin(), added.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.space != b.space) return a.space < b.space;
      if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
      if (a.order != b.order) return a.order < b.order;
      // Screen items all count as depth 0 here, so their depth never decides and ties fall through
      // to adding order.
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
  // Each call starts from the same plain item and changes only the fields named. Layer, order and
  // depth stay equal, so Sort keeps the adding order within each space and the expected counts can
  // be read off the calls below.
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
  // Nine items in seven batches: the two plain ones join, and so do the two that share a clip
  // rectangle, while the last breaks off because its rectangle starts at x 5 instead of 0.
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 1, 1, 1, 1, 2, 1}));
  EXPECT_EQ(batches[2].material, lit.get());
  EXPECT_EQ(batches[3].blend, BlendMode::Additive);
}

PointLight LightAt(float x, float y, float radius, float intensity = 1.0f) {
  PointLight light;
  light.position = {x, y};
  light.radius = radius;
  light.intensity = intensity;
  return light;
}

// Only the first `count` entries of the index array are taken, so what lies behind them cannot
// affect a comparison.
std::vector<int> Indices(const BatchLights& lights) {
  return std::vector<int>(lights.index.begin(), lights.index.begin() + lights.count);
}

TEST(DrawListTest, ABoxTakesTheNearestFourLightsWhoseRadiusReachesIt) {
  const glm::vec4 unit{0, 0, 1, 1};
  struct Case {
    const char* name;
    glm::vec4 box;
    std::vector<PointLight> lights;
    std::vector<int> expected;
  };
  // Distances run from the light to the nearest point of the box. A light at (3, 0.5) is 2 from
  // the unit box, and radius 2 does not reach it but 2.01 does. One at (3, 3) is about 2.83 from
  // the corner, so 2.5 fails and 2.9 reaches. Lights inside the box are all at distance 0, so the
  // distance to its centre decides, then the lower index: (5, 6) goes before (5, 4), and (1, 1)
  // takes the last place from (9, 9).
  const Case cases[] = {
      {"inside", unit, {LightAt(0.5f, 0.5f, 0.1f)}, {0}},
      {"a side just beyond the radius", unit, {LightAt(3, 0.5f, 2), LightAt(3, 0.5f, 2.01f)}, {1}},
      {"a corner beyond the radius", unit, {LightAt(3, 3, 2.5f), LightAt(3, 3, 2.9f)}, {1}},
      {"dark lights reach nothing", unit, {LightAt(0.5f, 0.5f, 5, 0), LightAt(0.5f, 0.5f, 5)}, {1}},
      {"nearest four, by distance to the box",
       unit,
       {LightAt(6, 0, 9), LightAt(2, 0, 9), LightAt(5, 0, 9), LightAt(0, 0, 9), LightAt(4, 0, 9), LightAt(3, 0, 9)},
       {3, 1, 5, 4}},
      {"inside the box, nearest its centre first",
       {0, 0, 10, 10},
       {LightAt(1, 1, 1), LightAt(5, 6, 1), LightAt(9, 9, 1), LightAt(5, 4, 1), LightAt(5, 5, 1)},
       {4, 1, 3, 0}},
      {"none", unit, {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Indices(LightsReaching(c.box, c.lights)), c.expected) << c.name;
}

// A row of unit tiles at x = 0..n of one lit material: the batches and the lights each is given.
TEST(DrawListTest, LitWorldBatchesAreCutToTheLightsThatReachThem) {
  const MaterialPtr lit = Material::MakeLit("Lit");
  const MaterialPtr plain = Material::MakeUnlit("Plain");
  struct Case {
    const char* name;
    const Material* material;
    int tiles;
    std::vector<PointLight> lights;
    std::vector<std::size_t> counts;
    std::vector<std::vector<int>> lightsOfBatch;
  };
  // The first light reaches tiles 0 and 1, as tile 1 is 0.5 away and tile 2 is 1.5. The second
  // reaches tiles 4 to 6. That leaves tiles 2 to 3 and tile 7 unlit, hence runs of 2, 2, 3 and 1.
  const std::vector<PointLight> twoPools{LightAt(0.5f, 0.5f, 1.2f), LightAt(5.5f, 0.5f, 0.8f)};
  // Each lamp is 0.5 from the sides of its tile and so lights that tile alone. The fifth tile
  // would bring a fifth light and starts a new batch. The first batch spans x 0 to 4, so lamps 1
  // and 2, nearest its centre at 2, are listed before 0 and 3.
  const std::vector<PointLight> fiveLamps{LightAt(0.5f, 0.5f, 0.4f), LightAt(1.5f, 0.5f, 0.4f),
                                          LightAt(2.5f, 0.5f, 0.4f), LightAt(3.5f, 0.5f, 0.4f),
                                          LightAt(4.5f, 0.5f, 0.4f)};
  const Case cases[] = {
      {"lit and light-free runs", lit.get(), 8, twoPools, {2, 2, 3, 1}, {{0}, {}, {1}, {}}},
      {"no more than four lights a batch", lit.get(), 5, fiveLamps, {4, 1}, {{1, 2, 0, 3}, {4}}},
      {"no lights: one light-free batch", lit.get(), 8, {}, {8}, {{}}},
      {"unlit materials are not cut", plain.get(), 8, twoPools, {8}, {{}}},
  };
  for (const Case& c : cases) {
    DrawList list;
    for (int i = 0; i < c.tiles; ++i) {
      DrawItem item = DrawList::Quad({float(i), 0}, {float(i + 1), 1}, {0, 0}, {1, 1}, glm::vec4(1));
      item.material = c.material;
      list.Add(item);
    }
    list.Sort();
    const auto& batches = list.BuildBatches(&c.lights);
    std::vector<std::size_t> counts;
    std::vector<std::vector<int>> lightsOfBatch;
    for (const DrawBatch& b : batches) {
      counts.push_back(b.count);
      lightsOfBatch.push_back(Indices(b.lights));
    }
    EXPECT_EQ(counts, c.counts) << c.name;
    EXPECT_EQ(lightsOfBatch, c.lightsOfBatch) << c.name;
  }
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
      // Objects made one after another never share a texture, so batching in creation order would
      // break at every sprite. The sorting order gathers the 500 sprites of each texture into one
      // run.
      r->sortingOrder(i % 4);
      r->transform()->position({float(i % 50) * 0.2f, float(i / 50) * 0.2f, 0});
    }
  });
  world.Step();
  EXPECT_EQ(world.render().lastDrawList().size(), 2000u);
  EXPECT_EQ(world.render().lastBatchCount(), 4u);
}

}  // namespace
