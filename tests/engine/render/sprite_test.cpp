#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "render_world.h"

using namespace engine;

namespace {

void ExpectVec(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct BoundsCase {
  const char* name;
  int width, height;
  glm::vec2 pivot;
  float pixelsPerUnit;
  glm::vec3 center, size;
};

TEST(SpriteTest, BoundsFollowPixelsPerUnitAndPivot) {
  const BoundsCase cases[] = {
      {"centred", 200, 100, {0.5f, 0.5f}, 100, {0, 0, 0}, {2, 1, 0}},
      {"bottom-left pivot", 200, 100, {0.0f, 0.0f}, 100, {1, 0.5f, 0}, {2, 1, 0}},
      {"feet pivot", 64, 128, {0.5f, 0.0f}, 64, {0, 1, 0}, {1, 2, 0}},
      {"top-right pivot", 50, 50, {1.0f, 1.0f}, 50, {-0.5f, -0.5f, 0}, {1, 1, 0}},
  };
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sprite = Sprite::FromTexture(1, c.width, c.height, c.pivot, c.pixelsPerUnit);
    ExpectVec(sprite->bounds().center, c.center);
    ExpectVec(sprite->bounds().size(), c.size);
  }
}

TEST(SpriteTest, FromAtlasKeepsRegionUvAndPivot) {
  AtlasEntry entry;
  entry.name = "blade";
  entry.rect = PixelRect{10, 20, 30, 40};
  entry.uv = UvRect{0.1f, 0.2f, 0.4f, 0.6f};
  entry.pivot = {0.25f, 0.0f};
  entry.width = 30;
  entry.height = 40;
  const auto sprite = Sprite::FromAtlas(entry, 7, 10);
  EXPECT_EQ(sprite->texture, 7u);
  EXPECT_EQ(sprite->rect, entry.rect);
  EXPECT_EQ(sprite->uv, entry.uv);
  EXPECT_EQ(sprite->name, "blade");
  ExpectVec(sprite->bounds().size(), {3, 4, 0});
  ExpectVec(sprite->bounds().center, {0.75f, 2.0f, 0});
}

TEST(SpriteRendererTest, WorldBoundsFollowPositionScaleAndRotation) {
  RenderWorld world;
  SpriteRenderer* renderer = nullptr;
  world.Build([&](Engine& e) {
    GameObject* o = e.CreateObject("Ground");
    o->transform()->position({3, 1, 2});
    o->transform()->localScale({2, 3, 1});
    renderer = o->AddComponent<SpriteRenderer>();
    renderer->sprite(Sprite::FromTexture(1, 100, 50, {0.0f, 0.0f}, 100));
  });
  ExpectVec(renderer->bounds().center, {4, 1.75f, 2});
  ExpectVec(renderer->bounds().size(), {2, 1.5f, 0});

  renderer->transform()->localEulerAngles({0, 0, 90});
  ExpectVec(renderer->bounds().min(), {3 - 1.5f, 1, 2});
  ExpectVec(renderer->bounds().max(), {3, 3, 2});

  renderer->sprite(nullptr);
  ExpectVec(renderer->bounds().center, {3, 1, 2});
  ExpectVec(renderer->bounds().size(), {0, 0, 0});
}

// Looking along z, a turn of 180 degrees about y shows the picture mirrored; flipX does the same
// about the pivot; a turn about x squashes it vertically.
TEST(SpriteRendererTest, ThreeDimensionalRotationsProjectOntoTheView) {
  RenderWorld world;
  SpriteRenderer* renderer = nullptr;
  world.Build([&](Engine& e) {
    GameObject* o = e.CreateObject("Figure");
    renderer = o->AddComponent<SpriteRenderer>();
    renderer->sprite(Sprite::FromTexture(1, 200, 100, {0.0f, 0.5f}, 100));
  });
  auto quad = [&] {
    const auto& items = world.Frame().list.items();
    EXPECT_EQ(items.size(), 1u);
    return items.front().v;
  };

  auto plain = quad();
  EXPECT_NEAR(plain[0].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(plain[1].position.x, 2.0f, 1e-4f);

  renderer->transform()->localEulerAngles({0, 180, 0});
  auto turned = quad();
  EXPECT_NEAR(turned[1].position.x, -2.0f, 1e-4f);  // the picture's right edge now lies left
  EXPECT_NEAR(turned[1].position.y, -0.5f, 1e-4f);
  EXPECT_EQ(turned[1].uv, plain[1].uv);

  renderer->transform()->localEulerAngles({0, 0, 0});
  renderer->flipX(true);
  auto flipped = quad();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(flipped[size_t(i)].position.x, turned[size_t(i)].position.x, 1e-4f);
    EXPECT_NEAR(flipped[size_t(i)].position.y, turned[size_t(i)].position.y, 1e-4f);
  }

  renderer->flipX(false);
  renderer->transform()->localEulerAngles({60, 0, 0});
  auto tilted = quad();
  EXPECT_NEAR(tilted[3].position.y - tilted[0].position.y, 0.5f, 1e-4f);  // cos 60 of 1 unit
}

TEST(SpriteRendererTest, DrawsOnlyWhileEnabledOnAnActiveObject) {
  RenderWorld world;
  SpriteRenderer* renderer = nullptr;
  world.Build([&](Engine& e) {
    renderer = e.CreateObject("Coin")->AddComponent<SpriteRenderer>();
    renderer->sprite(Sprite::FromTexture(1, 10, 10));
  });
  EXPECT_EQ(world.Frame().list.size(), 1u);
  renderer->enabled(false);
  EXPECT_EQ(world.Frame().list.size(), 0u);
  renderer->enabled(true);
  renderer->gameObject()->SetActive(false);
  EXPECT_EQ(world.Frame().list.size(), 0u);
  renderer->gameObject()->SetActive(true);
  EXPECT_EQ(world.Frame().list.size(), 1u);

  world.engine().Destroy(renderer->gameObject());
  world.Step();
  EXPECT_EQ(world.render().drawSourceCount(), 0u);
  EXPECT_EQ(world.Frame().list.size(), 0u);
}

TEST(SpriteRendererTest, CopiesDrawOnTheirOwnAndKeepTheirSettings) {
  RenderWorld world;
  GameObject* original = nullptr;
  world.Build([&](Engine& e) {
    original = e.CreateObject("Tile");
    auto* r = original->AddComponent<SpriteRenderer>();
    r->sprite(Sprite::FromTexture(1, 10, 10));
    r->sortingOrder(47);
    r->color({1, 0, 0, 1});
    r->material(Material::MakeLit("Lit"));
  });
  GameObject* copy = world.engine().Instantiate(original, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
  auto* r = copy->GetComponent<SpriteRenderer>();
  EXPECT_EQ(r->sortingOrder(), 47);
  EXPECT_EQ(r->material(), original->GetComponent<SpriteRenderer>()->material());
  EXPECT_EQ(world.Frame().list.size(), 2u);
  world.engine().Destroy(original);
  world.Step();
  EXPECT_EQ(world.Frame().list.size(), 1u);
  EXPECT_NEAR(world.Frame().list.items()[0].v[0].position.x, 4.95f, 1e-4f);
}

}  // namespace

// Only the rows that show something are drawn; the picture stays where it was.
TEST(SpriteTest, AStripKeepsOnlyItsShownRowsAndItsPlace) {
  struct Case {
    const char* what;
    int top, bottom;  // shown rows, counted from the top; top > bottom: nothing shown
    glm::vec4 uv;     // u0, v0, u1, v1
    float pivotY;
  };
  // A 4 x 10 image, pivot at its bottom-centre: its bottom edge stays at the object's origin.
  const Case cases[] = {
      {"all rows shown", 0, 9, {0, 0, 1, 1}, 0.0f},
      {"the lower half", 5, 9, {0, 0, 1, 0.5f}, 0.0f},
      {"a band in the middle", 4, 6, {0, 0.3f, 1, 0.6f}, -1.0f},
      {"nothing shown", 1, 0, {0, 0, 1, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    Image image(4, 10);
    for (int y = c.top; y <= c.bottom; ++y) image.Set(1, y, Color{1, 1, 1, 1});
    auto sprite = Sprite::FromTextureShownRows(7, image, {0.5f, 0.0f}, 10.0f);
    EXPECT_EQ(sprite->rect.width, 4) << c.what;
    EXPECT_NEAR(sprite->uv.v0, c.uv.y, 1e-6f) << c.what;
    EXPECT_NEAR(sprite->uv.v1, c.uv.w, 1e-6f) << c.what;
    EXPECT_NEAR(sprite->pivot.y, c.pivotY, 1e-6f) << c.what;
    // The shown rows sit where they sat in the whole picture (bottom edge at y 0, 0.1 a row).
    const Bounds b = sprite->bounds();
    const float shownTop = c.top > c.bottom ? 1.0f : 1.0f - 0.1f * float(c.top);
    const float shownBottom = c.top > c.bottom ? 0.0f : 1.0f - 0.1f * float(c.bottom + 1);
    EXPECT_NEAR(b.max().y, shownTop, 1e-5f) << c.what;
    EXPECT_NEAR(b.min().y, shownBottom, 1e-5f) << c.what;
  }
}

// A skyline: its columns keep their own shown rows, so the sky above the low half is not drawn;
// a picture whose columns all show the same rows keeps one quad.
TEST(SpriteTest, AStripsColumnsKeepTheirOwnShownRows) {
  Image skyline(16, 8);
  for (int x = 0; x < 16; ++x)
    for (int y = x < 8 ? 4 : 0; y < 8; ++y) skyline.Set(x, y, Color{1, 1, 1, 1});
  auto sprite = Sprite::FromTextureShownRows(7, skyline, {0.5f, 0.0f}, 10.0f);
  ASSERT_EQ(sprite->shownParts.size(), 16u);
  const glm::vec4 low = sprite->shownParts.front(), high = sprite->shownParts.back();
  EXPECT_NEAR(low.x, 0.0f, 1e-6f);
  EXPECT_NEAR(low.z, 1.0f / 16.0f, 1e-6f);
  EXPECT_NEAR(low.y, 0.0f, 1e-6f);
  EXPECT_NEAR(low.w, 0.5f, 1e-6f) << "the low half's top";
  EXPECT_NEAR(high.x, 15.0f / 16.0f, 1e-6f);
  EXPECT_NEAR(high.w, 1.0f, 1e-6f);

  Image band(16, 8);
  for (int x = 0; x < 16; ++x) band.Set(x, 3, Color{1, 1, 1, 1});
  EXPECT_TRUE(Sprite::FromTextureShownRows(7, band)->shownParts.empty()) << "nothing to leave out";
}

// A renderer draws each shown part where that part of the whole picture would be.
TEST(SpriteTest, ARendererDrawsOnlyTheShownParts) {
  Image skyline(16, 8);
  for (int x = 0; x < 16; ++x)
    for (int y = x < 8 ? 4 : 0; y < 8; ++y) skyline.Set(x, y, Color{1, 1, 1, 1});
  RenderWorld world;
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    e.CreateObject("Strip")->AddComponent<SpriteRenderer>()->sprite(
        Sprite::FromTextureShownRows(kWhiteTexture, skyline, {0.0f, 0.0f}, 1.0f));
  });
  const DrawList& list = world.Frame().list;
  ASSERT_EQ(list.size(), 16u);
  const DrawItem& low = list.items().front();
  EXPECT_NEAR(low.v[0].position.x, 0.0f, 1e-5f);
  EXPECT_NEAR(low.v[2].position.x, 1.0f, 1e-5f);
  EXPECT_NEAR(low.v[2].position.y, 4.0f, 1e-5f) << "4 of the 8 rows";
  EXPECT_NEAR(low.v[2].uv.y, 0.5f, 1e-5f);
  EXPECT_NEAR(list.items().back().v[2].position.y, 8.0f, 1e-5f);
}

namespace engine {
namespace {

// A 40 x 20 picture showing only a 10 x 5 block whose bottom-left pixel is at (8, 12) from the top.
Image MarginedPicture() {
  Image image(40, 20);
  for (int y = 12; y < 17; ++y)
    for (int x = 8; x < 18; ++x) image.Set(x, y, Color{1, 1, 1, 1});
  return image;
}

// The atlas notes what a picture shows (one pixel wider for filtering) and the sprite draws only
// that: corners and texture coordinates land where they were on the whole quad, whichever way
// the renderer mirrors or turns it.
TEST(SpriteTest, APictureWithClearMarginsIsDrawnTrimmedInEveryPose) {
  AtlasBuilder builder;
  ASSERT_TRUE(builder.Add("block", MarginedPicture(), {0.5f, 0.5f}));
  const Atlas atlas = builder.Build();
  const AtlasEntry& entry = atlas.entries.at("block");
  // Columns 7..18 and rows 11..17 from the top: rows 2..8 from the bottom.
  EXPECT_NEAR(entry.shown.x, 7.0f / 40.0f, 1e-6f);
  EXPECT_NEAR(entry.shown.z, 19.0f / 40.0f, 1e-6f);
  EXPECT_NEAR(entry.shown.y, 2.0f / 20.0f, 1e-6f);
  EXPECT_NEAR(entry.shown.w, 9.0f / 20.0f, 1e-6f);
  const SpritePtr sprite = Sprite::FromAtlas(entry, 3, 10.0f);
  ASSERT_EQ(sprite->shownParts.size(), 1u);

  struct Case {
    const char* what;
    bool flipX, flipY;
    float turn;  // degrees about z
  };
  const Case cases[] = {{"plain", false, false, 0}, {"mirrored", true, false, 0}, {"upside down", false, true, 0},
                        {"turned", false, false, 90}, {"mirrored and turned", true, true, 30}};
  for (const Case& c : cases) {
    RenderWorld world;
    SpriteRenderer* renderer = nullptr;
    world.Build([&](Engine& e) {
      RenderWorld::AddCamera(e);
      GameObject* o = e.CreateObject("Block");
      o->transform()->position({1, 2, 0});
      o->transform()->localEulerAngles({0, 0, c.turn});
      renderer = o->AddComponent<SpriteRenderer>();
      renderer->sprite(sprite);
      renderer->flipX(c.flipX);
      renderer->flipY(c.flipY);
    });
    const DrawList& list = world.Frame().list;
    ASSERT_EQ(list.size(), 1u) << c.what;
    const DrawItem& item = list.items()[0];
    // Where each corner of the trimmed quad sits on the whole picture's quad, by its uv.
    const glm::mat4& m = renderer->transform()->localToWorldMatrix();
    const Bounds whole = sprite->bounds();
    const glm::vec2 flip(c.flipX ? -1.0f : 1.0f, c.flipY ? -1.0f : 1.0f);
    for (const DrawVertex& v : item.v) {
      const glm::vec2 f = (v.uv - glm::vec2(entry.uv.u0, entry.uv.v0)) /
                          glm::vec2(entry.uv.u1 - entry.uv.u0, entry.uv.v1 - entry.uv.v0);
      EXPECT_GE(f.x, entry.shown.x - 1e-5f) << c.what;
      EXPECT_LE(f.x, entry.shown.z + 1e-5f) << c.what;
      EXPECT_GE(f.y, entry.shown.y - 1e-5f) << c.what;
      EXPECT_LE(f.y, entry.shown.w + 1e-5f) << c.what;
      const glm::vec2 local = (glm::vec2(whole.min()) + glm::vec2(whole.max() - whole.min()) * f) * flip;
      const glm::vec4 expected = m * glm::vec4(local, 0.0f, 1.0f);
      EXPECT_NEAR(v.position.x, expected.x, 1e-4f) << c.what;
      EXPECT_NEAR(v.position.y, expected.y, 1e-4f) << c.what;
    }
    // The trimmed quad is the shown share of the whole one.
    const glm::vec2 e1 = item.v[1].position - item.v[0].position, e2 = item.v[3].position - item.v[0].position;
    const float area = std::abs(e1.x * e2.y - e1.y * e2.x);
    const glm::vec2 size = glm::vec2(whole.max() - whole.min());
    EXPECT_NEAR(area, size.x * size.y * (entry.shown.z - entry.shown.x) * (entry.shown.w - entry.shown.y), 1e-4f)
        << c.what;
  }
}

// Opaque rows: tall runs of rows with no see-through pixel (within a filter's reach) are noted
// per band, and a renderer draws them as opaque quads between the see-through rows around them.
TEST(SpriteTest, TallOpaqueRowsAreFoundAndDrawnApart) {
  struct Case {
    const char* what;
    int softTop;        // rows from the top with alpha below 1
    bool holeInside;    // one see-through pixel in the middle of the opaque rows
    float alpha;        // the renderer's colour alpha
    bool expectOpaque;
  };
  const Case cases[] = {{"a ground strip", 4, false, 1.0f, true},
                        {"a hole splits the run", 4, true, 1.0f, true},
                        {"a faded renderer", 4, false, 0.5f, false},
                        {"no soft edge", 0, false, 1.0f, true}};
  for (const Case& c : cases) {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) image.Set(x, y, Color{0.5f, 0.5f, 0.5f, y < c.softTop ? 0.5f : 1.0f});
    if (c.holeInside) image.Set(30, 40, Color{0, 0, 0, 0});
    auto sprite = Sprite::FromTextureShownRows(kWhiteTexture, image, {0.0f, 0.0f}, 64.0f);
    ASSERT_FALSE(sprite->opaqueRows.empty()) << c.what;
    ASSERT_EQ(sprite->opaqueRows.size(), sprite->shownParts.size()) << c.what;
    // Fractions from the bottom: a soft top leaves the rows under it and one more for filtering.
    const glm::vec2 rows = sprite->opaqueRows.front();
    EXPECT_NEAR(rows.x, 0.0f, 1e-6f) << c.what;
    EXPECT_NEAR(rows.y, c.softTop ? float(64 - c.softTop - 1) / 64.0f : 1.0f, 1e-6f) << c.what;
    if (c.holeInside) {
      // The band holding column 30 keeps the longer run, clear of the hole and a row around it.
      const glm::vec2 holed = sprite->opaqueRows[7];
      EXPECT_TRUE(holed.y <= 22.0f / 64.0f + 1e-6f || holed.x >= 25.0f / 64.0f - 1e-6f) << c.what;
    }

    RenderWorld world;
    world.Build([&](Engine& e) {
      RenderWorld::AddCamera(e);
      auto* renderer = e.CreateObject("Ground")->AddComponent<SpriteRenderer>();
      renderer->sprite(sprite);
      renderer->color({1, 1, 1, c.alpha});
    });
    const DrawList& list = world.Frame().list;
    double opaqueArea = 0.0, allArea = 0.0;
    for (const DrawItem& item : list.items()) {
      const double a = double(item.v[2].position.x - item.v[0].position.x) *
                       double(item.v[2].position.y - item.v[0].position.y);
      allArea += a;
      if (item.opaque) opaqueArea += a;
    }
    EXPECT_NEAR(allArea, 1.0, 1e-4) << c.what << ": the parts tile the whole picture without overlap";
    EXPECT_EQ(opaqueArea > 0.5, c.expectOpaque) << c.what;
  }
}

}  // namespace
}  // namespace engine
