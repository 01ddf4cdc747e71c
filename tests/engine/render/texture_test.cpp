#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/backends/desktop/desktop_shell.h"
#include "engine/input/input.h"
#include "engine/paint/image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "render_world.h"
#include "support/virtual_display.h"

using namespace engine;

namespace {

// A picture that does not compact (no run of three equal pixels), so only a painter can stand in
// for its pixels once they are released.
Image Noisy(int width, int height, int seed = 0) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Set(x, y, Rgba8{std::uint8_t(x * 37 + y * 11 + seed), std::uint8_t(x * 5 + y * 29), std::uint8_t(x * y + 3),
                            std::uint8_t(200 + (x + y) % 50)});
  return image;
}

// A backend that keeps a copy of every texture it is handed, as GL does.
class CopyingBackend : public RenderBackend {
 public:
  std::map<TextureId, std::uint64_t> held;
  std::map<TextureId, std::vector<std::uint8_t>> uploaded;
  void Draw(const RenderFrame& frame, const TextureStore& textures) override {
    for (const DrawBatch& batch : frame.list.batches())
      if (!Holds(batch.texture, textures.Get(batch.texture)->revision)) Upload(batch.texture, textures);
  }
  void Upload(TextureId id, const TextureStore& textures) override {
    held[id] = textures.Get(id)->revision;
    uploaded[id] = textures.Get(id)->rgba;
  }
  bool Holds(TextureId id, std::uint64_t revision) const override {
    const auto found = held.find(id);
    return found != held.end() && found->second == revision;
  }
};

void ShowPicture(Engine& e, TextureId id, int width, int height) {
  RenderWorld::AddCamera(e);
  e.CreateObject("Picture")->AddComponent<SpriteRenderer>()->sprite(
      Sprite::FromTexture(id, width, height, glm::vec2(0.5f), 2.0f));
}

// A painted picture that does not compact gives up its pixels once uploaded, when it comes with the
// painter that made it; without one it keeps them. Readers and a new backend get the same pixels.
TEST(TextureRepaintTest, APictureWithItsPainterIsReleasedAndRepaintedTheSame) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  auto backend = std::make_unique<CopyingBackend>();
  world.render().backend(backend.get());
  int repaints = 0;
  const Image painted = Noisy(16, 9);
  const std::vector<std::uint8_t> expected = painted.RowsBottomUp();
  const TextureId id = store.CreateFromImage(painted, {TextureFilter::Linear, false, "noisy"}, [&] {
    ++repaints;
    return Noisy(16, 9);
  });
  const TextureId kept = store.CreateFromImage(Noisy(16, 9, 1), {TextureFilter::Linear, false, "kept"});
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    for (TextureId t : {id, kept}) e.CreateObject("Picture")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(t, 16, 9));
  });
  world.Step(2);
  EXPECT_EQ(backend->uploaded[id], expected);
  EXPECT_EQ(store.Get(id)->pixels, TexturePixels::Released);
  EXPECT_TRUE(store.Get(id)->rgba.empty());
  EXPECT_EQ(store.PackedBytes(), 0u);  // the painter stands in, not a copy
  EXPECT_TRUE(store.Get(kept)->OnCpu());
  EXPECT_EQ(repaints, 0);

  EXPECT_EQ(store.GetPainted(id)->rgba, expected);
  EXPECT_EQ(repaints, 1);
  world.Step();  // the backend's copy is still current: released again, nothing uploaded
  EXPECT_EQ(store.Get(id)->pixels, TexturePixels::Released);

  auto fresh = std::make_unique<CopyingBackend>();
  world.render().backend(fresh.get());
  backend.reset();
  world.Step();
  EXPECT_EQ(fresh->uploaded[id], expected);
  EXPECT_EQ(repaints, 2);
  world.render().backend(nullptr);
}

// An image handed over gives its own pixels, flipped in place, the same as a copy would be.
TEST(TextureRepaintTest, AnImageHandedOverGivesTheSameRowsAsACopy) {
  for (const auto& [width, height] : {std::pair{3, 1}, std::pair{4, 2}, std::pair{5, 7}, std::pair{2, 8}}) {
    SCOPED_TRACE(::testing::Message() << width << "x" << height);
    const Image image = Noisy(width, height);
    Image handed = image;
    const std::vector<std::uint8_t> copied = image.RowsBottomUp();
    EXPECT_EQ(std::move(handed).RowsBottomUp(), copied);
    EXPECT_EQ(handed.ByteSize(), 0u);

    TextureStore store;
    const TextureId fromCopy = store.CreateFromImage(image);
    const TextureId fromHanded = store.CreateFromImage(Image(image));
    EXPECT_EQ(store.Get(fromHanded)->rgba, store.Get(fromCopy)->rgba);
    EXPECT_EQ(store.Get(fromHanded)->width, width);
    EXPECT_EQ(store.Get(fromHanded)->height, height);
  }
}

// Alpha8 pictures hold one byte a pixel: sizes are checked by that, a release without a painter
// keeps them (run-length copies are of RGBA pixels), and an update keeps the format.
TEST(TextureRepaintTest, AlphaPicturesHoldOneBytePerPixel) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  TextureOptions alpha{TextureFilter::Linear, false, "mask", TextureFormat::Alpha8};
  EXPECT_EQ(BytesPerPixel(TextureFormat::Alpha8), 1u);
  EXPECT_EQ(BytesPerPixel(TextureFormat::Rgba8), 4u);

  EXPECT_EQ(store.Create(64, 4, std::vector<std::uint8_t>(64 * 4 * 4, 0), alpha), kWhiteTexture);  // RGBA-sized
  EXPECT_EQ(world.log().Count("\"mask\""), 1);
  const TextureId mask = store.Create(64, 4, std::vector<std::uint8_t>(64 * 4, 0), alpha);
  ASSERT_NE(mask, kWhiteTexture);
  EXPECT_FALSE(store.Release(mask));
  EXPECT_TRUE(store.Get(mask)->keepPixels);
  EXPECT_TRUE(store.Get(mask)->OnCpu());
  EXPECT_FALSE(store.Update(mask, 2, 2, std::vector<std::uint8_t>(16, 1)));
  EXPECT_TRUE(store.Update(mask, 2, 2, std::vector<std::uint8_t>(4, 1)));
  EXPECT_EQ(store.Get(mask)->options.format, TextureFormat::Alpha8);

  int paints = 0;
  const std::vector<std::uint8_t> glyphs{0, 64, 128, 255, 255, 128};
  const TextureId deferred = store.CreateDeferred(3, 2, [&] {
    ++paints;
    return glyphs;
  }, alpha);
  EXPECT_EQ(store.GetPainted(deferred)->rgba, glyphs);
  EXPECT_TRUE(store.Release(deferred));
  EXPECT_EQ(store.GetPainted(deferred)->rgba, glyphs);
  EXPECT_EQ(paints, 2);

  // A painter of RGBA pixels for a mask is a wrong size: white, as for any other.
  const TextureId wrong = store.CreateDeferred(3, 2, [] { return std::vector<std::uint8_t>(24, 7); },
                                               {TextureFilter::Linear, false, "wrong mask", TextureFormat::Alpha8});
  EXPECT_EQ(store.GetPainted(wrong)->rgba, std::vector<std::uint8_t>(6, 255));
  EXPECT_EQ(world.log().Count("\"wrong mask\""), 1);
}

constexpr int kWidth = 160;
constexpr int kHeight = 120;

Rgba8 At(const Image& image, int x, int yUp) { return image.At(x, image.Height() - 1 - yUp); }

class TextureWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VirtualDisplay::Ensure()) GTEST_SKIP() << VirtualDisplay::Reason();
    world.engine().AddSystem<Input>();
    if (!OpenShell()) GTEST_SKIP() << "no GL 3.3 context on this display";
  }
  void TearDown() override { shell.reset(); }

  bool OpenShell() {
    DesktopShellOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.fixedFrameTime = 1.0f / 60.0f;
    shell = std::make_unique<DesktopShell>(world.engine(), options);
    if (!shell->Open()) return false;
    shell->captureEveryFrame(true);
    return true;
  }

  RenderWorld world;
  std::unique_ptr<DesktopShell> shell;
};

// A mask draws as white with its alpha, tinted by the sprite's colour: opaque on the left, clear on
// the right (the blue background shows), half on the far right.
TEST_F(TextureWindowTest, AnAlphaPictureDrawsAsWhiteWithItsAlpha) {
  const TextureId mask = world.render().textures().Create(
      4, 1, {255, 255, 0, 128}, {TextureFilter::Nearest, false, "mask", TextureFormat::Alpha8});
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e)->backgroundColor({0, 0, 1, 1});
    // 4 pixels at 0.4 per unit: 10 units wide, the whole 13.3-unit view but its edges.
    auto* renderer = e.CreateObject("Mask")->AddComponent<SpriteRenderer>();
    renderer->sprite(Sprite::FromTexture(mask, 4, 1, glm::vec2(0.5f), 0.4f));
  });
  ASSERT_TRUE(shell->Frame());
  const Image& image = shell->lastCapture();
  const int column = kWidth * 10 / 13 / 4;  // one texel's width in pixels
  const int left = kWidth / 2 - 2 * column;
  EXPECT_EQ(At(image, left + column / 2, kHeight / 2), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(At(image, left + 2 * column + column / 2, kHeight / 2), (Rgba8{0, 0, 255, 255}));
  const Rgba8 half = At(image, left + 3 * column + column / 2, kHeight / 2);
  EXPECT_NEAR(half.r, 128, 3);
  EXPECT_NEAR(half.g, 128, 3);
  EXPECT_NEAR(half.b, 255, 3);
  EXPECT_EQ(At(image, 2, kHeight / 2), (Rgba8{0, 0, 255, 255}));
}

// A released picture comes back the same in a new GL context (a lost one, or a new window): the
// screen shows the same pixels before and after.
TEST_F(TextureWindowTest, AReleasedPictureLooksTheSameInANewContext) {
  int repaints = 0;
  const TextureId id = world.render().textures().CreateFromImage(
      Noisy(16, 12), {TextureFilter::Nearest, false, "noisy"}, [&] {
        ++repaints;
        return Noisy(16, 12);
      });
  world.Build([&](Engine& e) { ShowPicture(e, id, 16, 12); });
  ASSERT_TRUE(shell->Frame());
  const Image before = shell->lastCapture();
  EXPECT_EQ(world.render().textures().Get(id)->pixels, TexturePixels::Released);
  EXPECT_EQ(repaints, 0);

  shell.reset();
  ASSERT_TRUE(OpenShell());
  ASSERT_TRUE(shell->Frame());
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(shell->lastCapture(), before);
  EXPECT_EQ(world.render().textures().Get(id)->pixels, TexturePixels::Released);
}

}  // namespace
