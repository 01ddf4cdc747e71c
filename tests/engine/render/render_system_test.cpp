/*
 * Tests the path from scene to picture: draw sources fill one sorted list, the list becomes
 * batches, and a backend draws them with pixels from the texture store. Small fake backends and a
 * picture that counts its paint calls make visible when textures are painted, uploaded, released
 * and brought back. Texture ids are the thread running through it: sprites carry them, batches
 * name them and the store resolves them. The last tests fill frames by hand and compare the
 * overdraw factor with areas worked out on a 200x100 screen.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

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
    // Keeps the screen it was handed, so the test can check that the size set on the render system
    // reaches its sources.
    seen = context.screen;
    list.Add(DrawList::Quad({10, 10}, {110, 60}, {0, 0}, {1, 1}, glm::vec4(1), kWhiteTexture, DrawSpace::Screen));
  }
};

TEST(RenderSystemTest, EveryFrameBuildsOneListFromSpritesParticlesAndOtherSources) {
  RenderWorld world;
  Overlay overlay;
  // Registered before the scene is built; the overlay belongs to no scene object and must still be
  // asked for items afterwards.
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
  // Six items: the back sprite, three dust particles, the front sprite and the overlay's quad.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list.items()[0].texture, 1u);
  // Dust has no sprite set, so it draws with the white texture, and its sorting order puts it
  // between -10 and 10.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(list.items()[size_t(i)].texture, kWhiteTexture);
  EXPECT_EQ(list.items()[4].texture, 2u);
  EXPECT_EQ(list.items()[5].space, DrawSpace::Screen);
  // The batches are texture 1, the white particles, texture 2 and the white overlay. The overlay
  // shares its texture with the particles but lies in screen space and after texture 2, so it
  // cannot join them.
  EXPECT_EQ(world.render().lastBatchCount(), 4u);
  EXPECT_EQ(overlay.calls, 1);
  EXPECT_EQ(overlay.seen.width, 640);

  world.Step(2);
  // One call per built frame: the first step gave 1 and two more make 3.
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
  // Having no camera does not stop collection; the sprite is still in the list.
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
  // One source, not six: the five renderers of the old scene must have unregistered when it was
  // replaced.
  EXPECT_EQ(world.render().drawSourceCount(), 1u);
  EXPECT_EQ(world.Frame().list.size(), 1u);
}

TEST(TextureStoreTest, KeepsPixelsByIdAndRefusesBadSizes) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  // A fresh store already holds the white texture, a single opaque pixel. It is what failed
  // creations fall back to below.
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
  // A row is 2 pixels * 4 bytes = 8 bytes, so byte 8 begins the second row, while byte 0 belongs
  // to the black pixel at the bottom left.
  EXPECT_EQ(texture->rgba[0], 0);

  // A 2x2 picture needs 16 bytes and gets 3. The store answers with the white texture's id and
  // logs the name, so a caller always has something to draw.
  EXPECT_EQ(store.Create(2, 2, std::vector<std::uint8_t>(3), {TextureFilter::Linear, false, "short"}), kWhiteTexture);
  EXPECT_EQ(world.log().Count("\"short\""), 1);
  // Taken by value before the update, because the number inside the store is about to change.
  const auto revision = texture->revision;
  // An update may change the size as well, here from 2x2 to 1x1, and it raises the revision by
  // one. Backends compare that number to see that their copy is out of date.
  EXPECT_TRUE(store.Update(id, 1, 1, {1, 2, 3, 4}));
  EXPECT_EQ(store.Get(id)->revision, revision + 1);
  EXPECT_FALSE(store.Update(999, 1, 1, {1, 2, 3, 4}));
  EXPECT_EQ(store.Get(999), nullptr);
}

// A picture whose painter counts its calls, and a backend that notes what it saw at draw time.
struct CountedPicture {
  int calls = 0;
  TextureId Make(TextureStore& store, int width = 2, int height = 1, std::string name = "counted") {
    // The painter captures this object's address, so a CountedPicture must stay alive and must not
    // move while the store can still call it.
    return store.CreateDeferredImage(width, height, [this] {
      ++calls;
      // The picture is 2x1 whatever size was declared. Passing other values for width and height
      // therefore yields a painter whose result does not fit.
      Image image(2, 1, Color{0, 0, 0, 1});
      image.Set(1, 0, Rgba8{0, 255, 0, 255});
      return image;
    }, {TextureFilter::Linear, false, std::move(name)});
  }
};

// Notes for each batch whether its texture had pixels at draw time. It overrides neither Upload
// nor Holds, so it also stands for a backend that keeps no copies.
class PaintCheckingBackend : public RenderBackend {
 public:
  std::vector<bool> painted;
  void Draw(const RenderFrame& frame, const TextureStore& textures) override {
    // Cleared on each draw, so a test sees the last frame's batches and not a growing history.
    painted.clear();
    for (const DrawBatch& batch : frame.list.batches()) painted.push_back(textures.Get(batch.texture)->Painted());
  }
};

TEST(TextureStoreTest, ADeferredPictureIsPaintedOnceWhenFirstNeeded) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  CountedPicture picture;
  const TextureId id = picture.Make(store);
  ASSERT_NE(id, kWhiteTexture);
  // The declared size is known before painting, so code that needs the dimensions does not trigger
  // the painter.
  EXPECT_EQ(store.Get(id)->width, 2);
  EXPECT_FALSE(store.Get(id)->Painted());
  EXPECT_TRUE(store.Get(id)->rgba.empty());
  EXPECT_EQ(store.PendingCount(), 1u);
  EXPECT_EQ(picture.calls, 0);

  // Asking for painted pixels runs the painter on the spot. The bytes expected below are one black
  // and one green pixel.
  const Texture* texture = store.GetPainted(id);
  EXPECT_TRUE(texture->Painted());
  EXPECT_EQ(texture->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 255, 0, 255}));
  // The same id twice, and already painted: neither the repeat nor the later GetPainted may call
  // the painter again.
  const std::vector<TextureId> again{id, id};
  store.PaintPending(again);
  store.GetPainted(id);
  EXPECT_EQ(picture.calls, 1);
  EXPECT_EQ(store.PendingCount(), 0u);

  // An Update replaces a picture that was never painted: its painter is not called after.
  CountedPicture replaced;
  const TextureId other = replaced.Make(store);
  EXPECT_TRUE(store.Update(other, 1, 1, {9, 9, 9, 9}));
  EXPECT_EQ(store.GetPainted(other)->rgba, (std::vector<std::uint8_t>{9, 9, 9, 9}));
  EXPECT_EQ(replaced.calls, 0);
}

TEST(TextureStoreTest, PendingPicturesArePaintedTogetherAndABadOneShowsWhite) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  // Created at its full size before the first Make call. Growing the vector later would move the
  // pictures and break the addresses their painters hold.
  std::vector<CountedPicture> pictures(6);
  std::vector<TextureId> ids;
  for (CountedPicture& picture : pictures) ids.push_back(picture.Make(store));
  CountedPicture wrong;
  const TextureId wrongId = wrong.Make(store, 3, 3, "wrong size");  // paints 2x1
  ids.push_back(wrongId);
  const std::vector<TextureId> firstFour(ids.begin(), ids.begin() + 4);
  store.PaintPending(firstFour);
  // Seven pictures were deferred, six good and one wrong, and four have been painted, so three are
  // left.
  EXPECT_EQ(store.PendingCount(), 3u);
  // The list still includes the four painted ones; they are skipped, and each good painter ends
  // with one call.
  store.PaintPending(ids);
  for (const CountedPicture& picture : pictures) EXPECT_EQ(picture.calls, 1);
  EXPECT_EQ(world.log().Count("\"wrong size\""), 1);
  // The failed picture keeps its declared 3x3 size and is filled with opaque white, 36 bytes of
  // 255.
  EXPECT_EQ(store.Get(wrongId)->rgba, std::vector<std::uint8_t>(3 * 3 * 4, 255));

  // A zero width and a missing painter are both refused at creation, with a log entry, and not
  // when the picture is first needed.
  EXPECT_EQ(store.CreateDeferred(0, 4, [] { return std::vector<std::uint8_t>(); }, {TextureFilter::Linear, false, "empty"}),
            kWhiteTexture);
  EXPECT_EQ(store.CreateDeferredImage(4, 4, nullptr, {TextureFilter::Linear, false, "no painter"}), kWhiteTexture);
  EXPECT_EQ(world.log().Count("\"empty\""), 1);
  EXPECT_EQ(world.log().Count("\"no painter\""), 1);
}

TEST(RenderSystemTest, ABackendGetsTheFramesPicturesPaintedAndOnlyThose) {
  RenderWorld world;
  PaintCheckingBackend backend;
  // The backend is what makes the render system paint pending pictures: it has to find them ready
  // when Draw is called.
  world.render().backend(&backend);
  CountedPicture shown;
  CountedPicture hidden;
  const TextureId shownId = shown.Make(world.render().textures());
  const TextureId hiddenId = hidden.Make(world.render().textures());
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    e.CreateObject("Shown")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(shownId, 2, 1));
    GameObject* off = e.CreateObject("Hidden");
    off->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(hiddenId, 2, 1));
    // The inactive object adds no draw item, so no batch names its texture and its painter stays
    // uncalled.
    off->SetActive(false);
  });
  world.Step(2);
  // One batch, and its texture was already painted when Draw ran.
  ASSERT_EQ(backend.painted, std::vector<bool>{true});
  EXPECT_EQ(shown.calls, 1);
  EXPECT_EQ(hidden.calls, 0);

  // Without a backend (headless) nothing is painted.
  RenderWorld headless;
  CountedPicture unseen;
  const TextureId unseenId = unseen.Make(headless.render().textures());
  headless.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    e.CreateObject("Shown")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(unseenId, 2, 1));
  });
  headless.Step(2);
  EXPECT_EQ(unseen.calls, 0);
}

// A backend that keeps a copy of every texture it draws, as GL does, and notes the pixels it got.
class UploadingBackend : public RenderBackend {
 public:
  std::map<TextureId, std::uint64_t> held;  // revision uploaded
  std::map<TextureId, std::vector<std::uint8_t>> uploaded;
  int blankUploads = 0;  // textures it had to draw without pixels
  void Draw(const RenderFrame& frame, const TextureStore& textures) override {
    // Uploads a texture when the revision it holds differs from the store's, which covers both a
    // first use and changed pixels.
    for (const DrawBatch& batch : frame.list.batches())
      if (!Holds(batch.texture, textures.Get(batch.texture)->revision)) Upload(batch.texture, textures);
  }
  void Upload(TextureId id, const TextureStore& textures) override {
    const Texture* texture = textures.Get(id);
    // Counted before copying: a texture whose pixels have left the CPU would upload as nothing,
    // and the tests demand that this does not happen.
    if (!texture->OnCpu()) ++blankUploads;
    held[id] = texture->revision;
    uploaded[id] = texture->rgba;
  }
  // A copy counts as held only at the exact revision asked for, so an older upload is treated like
  // a missing one.
  bool Holds(TextureId id, std::uint64_t revision) const override {
    const auto found = held.find(id);
    return found != held.end() && found->second == revision;
  }
};

// Splits each number into four bytes, highest first, in the order red, green, blue, alpha.
// 0x11223344 becomes 0x11, 0x22, 0x33, 0x44, and the number 1 becomes 0, 0, 0, 1.
std::vector<std::uint8_t> Pixels(std::initializer_list<std::uint32_t> pixels) {
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t p : pixels)
    for (int shift : {24, 16, 8, 0}) rgba.push_back(std::uint8_t(p >> shift));
  return rgba;
}

// Uploaded pictures leave the CPU and come back the same for a reader or for a backend that lost
// its copies (a lost GL context).
TEST(TextureStoreTest, UploadedPicturesAreReleasedAndRepaintedWhenNeededAgain) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  // Held by a unique_ptr so the test can destroy it midway, while the world lives on.
  auto backend = std::make_unique<UploadingBackend>();
  world.render().backend(backend.get());
  CountedPicture painted;
  const TextureId paintedId = painted.Make(store);
  std::vector<std::uint8_t> flat(64 * 64 * 4, 0);  // compacts to a few runs
  // The first row gets 64 different pixels; the other 63 rows stay zero and form one long run.
  for (std::size_t i = 0; i < 64 * 4; ++i) flat[i] = std::uint8_t(i);
  const TextureId flatId = store.Create(64, 64, flat, {TextureFilter::Linear, false, "flat"});
  std::vector<std::uint8_t> noisy(16 * 16 * 4);  // does not compact: kept
  for (std::size_t i = 0; i < noisy.size(); ++i) noisy[i] = std::uint8_t(i * 7 + i / 5);
  const TextureId noisyId = store.Create(16, 16, noisy, {TextureFilter::Linear, false, "noisy"});
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    int x = 0;
    for (TextureId id : {paintedId, flatId, noisyId}) {
      auto* renderer = e.CreateObject("Picture")->AddComponent<SpriteRenderer>();
      renderer->sprite(Sprite::FromTexture(id, 2, 1));
      // A separate sorting order for each picture fixes the order in which they are drawn.
      renderer->sortingOrder(x++);
    }
  });
  world.Step(3);
  EXPECT_EQ(backend->blankUploads, 0);
  EXPECT_EQ(backend->uploaded[flatId], flat);
  // Still one call after three frames: while the backend holds a current copy, releasing the
  // pixels does not cause a repaint.
  EXPECT_EQ(painted.calls, 1);
  EXPECT_EQ(store.Get(paintedId)->pixels, TexturePixels::Released);
  EXPECT_EQ(store.Get(flatId)->pixels, TexturePixels::Released);
  EXPECT_TRUE(store.Get(flatId)->rgba.empty());
  EXPECT_TRUE(store.Get(noisyId)->OnCpu());
  // The noisy picture would not shrink enough, so the store marks it to keep its pixels and leaves
  // it on the CPU.
  EXPECT_TRUE(store.Get(noisyId)->keepPixels);
  EXPECT_EQ(store.ReleasedCount(), 2u);
  // 4 bytes for the white pixel plus 16 * 16 * 4 = 1024 for the noisy picture.
  EXPECT_EQ(store.PixelBytes(), 4u + noisy.size());  // the white texture and the noisy one
  EXPECT_GT(store.PackedBytes(), 0u);
  // Packing has to save at least half: the flat picture takes 16384 bytes, so 8192 is the limit.
  EXPECT_LE(store.PackedBytes(), flat.size() / 2);

  // A reader gets the pixels back, and the backend's copy is still current: nothing re-uploads.
  EXPECT_EQ(store.GetPainted(flatId)->rgba, flat);
  EXPECT_EQ(store.GetPainted(paintedId)->rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 255, 0, 255}));
  // The deferred picture comes back by running its painter again, which raises the count from 1 to
  // 2. The flat one has no painter and is restored from its packed bytes.
  EXPECT_EQ(painted.calls, 2);
  const std::uint64_t revision = store.Get(flatId)->revision;
  world.Step();
  // Restoring pixels must not change the revision, or the backend would take its copy for an old
  // one and upload again. The step also releases both pictures once more.
  EXPECT_EQ(store.Get(flatId)->revision, revision);
  EXPECT_EQ(store.ReleasedCount(), 2u);

  // A new backend holds nothing: the released pictures are repainted before it draws them.
  auto fresh = std::make_unique<UploadingBackend>();
  // The new backend is set before the old one is destroyed, so the render system does not hold a
  // pointer to a dead object.
  world.render().backend(fresh.get());
  backend.reset();
  world.Step();
  EXPECT_EQ(fresh->blankUploads, 0);
  EXPECT_EQ(fresh->uploaded[flatId], flat);
  EXPECT_EQ(fresh->uploaded[noisyId], noisy);
  EXPECT_EQ(fresh->uploaded[paintedId], (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 255, 0, 255}));
  // The third call is the repaint for the new backend, which holds no copy of the picture.
  EXPECT_EQ(painted.calls, 3);
  EXPECT_EQ(store.ReleasedCount(), 2u);

  // New pixels replace a released picture, and are uploaded and released in turn.
  std::vector<std::uint8_t> blue(64 * 64 * 4, 0);
  // Byte 2 of each pixel is blue; the others, alpha included, stay 0. One single run, unlike the
  // earlier content.
  for (std::size_t i = 2; i < blue.size(); i += 4) blue[i] = 255;
  ASSERT_TRUE(store.Update(flatId, 64, 64, blue));
  // The updated picture has its new pixels on the CPU, so only the deferred one still counts as
  // released.
  EXPECT_EQ(store.ReleasedCount(), 1u);
  world.Step();
  EXPECT_EQ(fresh->uploaded[flatId], blue);
  EXPECT_EQ(store.GetPainted(flatId)->rgba, blue);
  // Detaches the backend while it still exists. It was declared after the world and is therefore
  // destroyed first.
  world.render().backend(nullptr);
}

TEST(TextureStoreTest, ABackendThatKeepsNoCopiesLeavesThePixelsAndReleaseRefusesWhatItCannotKeep) {
  RenderWorld world;
  TextureStore& store = world.render().textures();
  PaintCheckingBackend backend;
  world.render().backend(&backend);
  const TextureId id = store.Create(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0), {TextureFilter::Linear, false, "clear"});
  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e);
    e.CreateObject("Clear")->AddComponent<SpriteRenderer>()->sprite(Sprite::FromTexture(id, 8, 8));
  });
  world.Step(2);
  // After two drawn frames the pixels are still there: this backend does not report a held copy,
  // so releasing them would leave it nothing to draw from.
  EXPECT_TRUE(store.Get(id)->OnCpu());
  EXPECT_EQ(store.ReleasedCount(), 0u);

  CountedPicture unpainted;
  const TextureId unpaintedId = unpainted.Make(store);
  EXPECT_FALSE(store.Release(kWhiteTexture));
  EXPECT_FALSE(store.Release(999));
  EXPECT_FALSE(store.Release(unpaintedId));  // nothing on the CPU to release
  // Called directly, Release accepts this texture, since equal pixels pack well. The second call
  // is refused because the pixels are already gone.
  EXPECT_TRUE(store.Release(id));
  EXPECT_FALSE(store.Release(id));
  EXPECT_EQ(store.ReleasedCount(), 1u);
  EXPECT_EQ(store.GetPainted(id)->rgba, std::vector<std::uint8_t>(8 * 8 * 4, 0));
  // Reading the pixels put them back on the CPU, so the texture no longer counts as released.
  EXPECT_EQ(store.ReleasedCount(), 0u);
  world.render().backend(nullptr);
}

// Pixels released without a painter come back exactly, whatever runs they hold.
TEST(TextureStoreTest, ReleasedPixelsComeBackExactly) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> rgba;
  };
  // Three runs of 100 pixels each, where the first and third have the same colour but must stay
  // separate.
  std::vector<std::uint8_t> longRuns;
  for (std::uint32_t p : {0x00000000u, 0xff0000ffu, 0x00000000u})
    for (int i = 0; i < 100; ++i) longRuns.insert(longRuns.end(), {std::uint8_t(p >> 24), std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
  // Two single pixels, then runs of three, two and four. The forty equal pixels added next give
  // packing something to save.
  std::vector<std::uint8_t> mixed = Pixels({1, 2, 3, 3, 3, 4, 4, 5, 5, 5, 5});
  for (int i = 0; i < 40; ++i) mixed.insert(mixed.end(), {0, 0, 0, 0});
  // Fifty equal pixels followed by three different ones, so the data ends outside a run.
  std::vector<std::uint8_t> endsInPlain(50 * 4, 9);
  for (std::uint32_t p : {1u, 2u, 3u}) endsInPlain.insert(endsInPlain.end(), {0, 0, 0, std::uint8_t(p)});
  const Case cases[] = {
      {"one pixel", Pixels({0x11223344u})},
      {"one colour", std::vector<std::uint8_t>(32 * 4, 7)},
      {"long runs", longRuns},
      {"runs of two, three and four among plain pixels", mixed},
      {"a run then plain pixels at the end", endsInPlain},
  };
  for (const Case& c : cases) {
    TextureStore store;
    // Each case is a single row whose width is its number of pixels, four bytes to a pixel.
    const TextureId id = store.Create(int(c.rgba.size() / 4), 1, c.rgba, {TextureFilter::Linear, false, c.what});
    const bool released = store.Release(id);
    EXPECT_EQ(released, c.rgba.size() > 4) << c.what;  // one pixel cannot shrink
    // Must hold whether or not the release was accepted; a refused texture simply still has its
    // pixels.
    EXPECT_EQ(store.GetPainted(id)->rgba, c.rgba) << c.what;
  }
}

}  // namespace

namespace {
DrawItem ScreenQuad(glm::vec2 min, glm::vec2 max) {
  return DrawList::Quad(min, max, {0, 0}, {1, 1}, glm::vec4(1), kWhiteTexture, DrawSpace::Screen);
}
}  // namespace

// The overdraw factor counts every pixel a quad covers on screen, whatever its texture shows.
TEST(RenderSystemTest, OverdrawCountsThePixelsQuadsCoverOnScreen) {
  struct Case {
    const char* what;
    std::vector<DrawItem> items;
    double factor;
  };
  // The clip rectangle leaves 50 * 100 = 5000 of the screen's 20000 pixels, a factor of 0.25.
  DrawItem clipped = ScreenQuad({0, 0}, {200, 100});
  clipped.clipped = true;
  clipped.clipRect = {50, 0, 50, 100};  // x, y, width, height
  DrawItem turned = ScreenQuad({0, 0}, {0, 0});
  turned.v[0].position = {100, 0};  // a diamond inside the screen: half of its bounding box
  turned.v[1].position = {200, 50};
  turned.v[2].position = {100, 100};
  turned.v[3].position = {0, 50};
  // No texture or space is passed, so the quad takes the defaults and lies in the world. It covers
  // x from -1 to 0 of a view from -1 to 1, which is half.
  DrawItem world = DrawList::Quad({-1, -1}, {0, 1}, {0, 0}, {1, 1}, glm::vec4(1));  // the left half of the view
  // The factor is covered pixels divided by the screen's 200 * 100 = 20000, with repeats counted
  // again. Parts outside the screen are cut off first: the quad from x -100 to 100 keeps 100 * 100
  // = 10000 pixels, a factor of 0.5.
  const Case cases[] = {
      {"nothing", {}, 0.0},
      {"the whole screen", {ScreenQuad({0, 0}, {200, 100})}, 1.0},
      {"twice over", {ScreenQuad({0, 0}, {200, 100}), ScreenQuad({0, 0}, {200, 100})}, 2.0},
      {"half off screen", {ScreenQuad({-100, 0}, {100, 100})}, 0.5},
      {"off screen", {ScreenQuad({300, 0}, {400, 100})}, 0.0},
      {"larger than the screen", {ScreenQuad({-500, -500}, {500, 500})}, 1.0},
      {"clipped to a quarter", {clipped}, 0.25},
      {"turned", {turned}, 0.5},
      {"a world quad seen by the camera", {world}, 0.5},
  };
  for (const Case& c : cases) {
    // The frame is put together by hand, with no world or backend behind it, so the result depends
    // on the screen, the camera setting and the items alone.
    RenderFrame frame;
    frame.screen = Screen{200, 100};
    frame.hasCamera = true;  // the view spans -1..1 on both axes
    for (const DrawItem& item : c.items) frame.list.Add(item);
    EXPECT_NEAR(OverdrawFactor(frame), c.factor, 1e-6) << c.what;
  }
}

namespace {
// Differs from ScreenQuad in the opaque flag alone, so a change in the factor comes from hiding
// and not from shape.
DrawItem OpaqueQuad(glm::vec2 min, glm::vec2 max) {
  DrawItem item = ScreenQuad(min, max);
  item.opaque = true;
  return item;
}
}  // namespace

// With opaque quads drawn nearest first under a depth test, what an opaque quad hides behind it
// (drawn before it) is never filled; what is drawn after it still is.
TEST(RenderSystemTest, OverdrawLeavesOutWhatOpaqueQuadsHide) {
  struct Case {
    const char* what;
    std::vector<DrawItem> items;  // in drawing order
    double factor;
  };
  // The same diamond as in the test above, now opaque. It fills 0.5 itself, and as its sides are
  // not parallel to the screen's, the sky behind it still counts in full: 1.0 + 0.5 = 1.5.
  DrawItem turned = ScreenQuad({0, 0}, {0, 0});
  turned.opaque = true;
  turned.v[0].position = {100, 0};
  turned.v[1].position = {200, 50};
  turned.v[2].position = {100, 100};
  turned.v[3].position = {0, 50};
  // For the first case the sky keeps its upper half, 0.5, and the strip adds 0.5. In the overlap
  // case the grounds together cover the lower half, which leaves 0.5 of sky; the later ground
  // fills 150 * 50 pixels (0.375) and the earlier one shows 50 * 50 beside it (0.125), so the sum
  // is 1.0.
  const Case cases[] = {
      {"a ground strip hides the sky's lower half", {ScreenQuad({0, 0}, {200, 100}), OpaqueQuad({0, 0}, {200, 50})}, 1.0},
      {"an opaque sky hidden by an opaque ground", {OpaqueQuad({0, 0}, {200, 100}), OpaqueQuad({0, 0}, {200, 50})}, 1.0},
      {"what is drawn after the ground still fills",
       {OpaqueQuad({0, 0}, {200, 50}), ScreenQuad({0, 0}, {200, 100})}, 1.5},
      {"two grounds side by side hide all behind them",
       {ScreenQuad({0, 0}, {200, 100}), OpaqueQuad({0, 0}, {100, 100}), OpaqueQuad({100, 0}, {200, 100})}, 1.0},
      {"overlapping grounds hide their union once",
       {ScreenQuad({0, 0}, {200, 100}), OpaqueQuad({0, 0}, {150, 50}), OpaqueQuad({50, 0}, {200, 50})}, 1.0},
      {"a turned opaque quad is counted as hiding nothing", {ScreenQuad({0, 0}, {200, 100}), turned}, 1.5},
  };
  for (const Case& c : cases) {
    RenderFrame frame;
    frame.screen = Screen{200, 100};
    for (const DrawItem& item : c.items) frame.list.Add(item);
    // The items share the same space and sorting values, so the stable sort keeps them in the
    // order they were added, which is the drawing order the cases describe.
    frame.list.Sort();
    EXPECT_NEAR(OverdrawFactor(frame), c.factor, 1e-6) << c.what;
  }
}
