/*
 * Renders one scene through a real desktop window and saves the result as a picture. Images are
 * painted in memory, packed into an atlas, uploaded as texture pages and used by sprites and
 * particles, while a text overlay adds its glyph quads as a separate draw source. The shell runs
 * 60 frames of fixed length, and the last is captured, written to a PNG and searched for bright
 * spark pixels. Without a display or a GL 3.3 context the test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/output_folder.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/input/input.h"
#include "engine/paint/painter.h"
#include "engine/paint/png_writer.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/font_registry.h"
#include "engine/text/text_layout.h"
#include "render_world.h"
#include "support/virtual_display.h"

using namespace engine;

namespace {

// Glyph quads of one laid-out text, drawn as screen items from the glyph page.
class TextOverlay : public DrawSource {
 public:
  TextOverlay(TextLayout layout, TextureId page, glm::vec2 origin)
      : layout_(std::move(layout)), page_(page), origin_(origin) {}
  void CollectDrawItems(DrawList& list, const RenderContext&) override {
    // The layout's glyph boxes are relative to the text, so origin_ shifts each one to its place
    // on the screen.
    for (const GlyphQuad& g : layout_.glyphs)
      list.Add(DrawList::Quad(origin_ + g.min, origin_ + g.max, g.uvMin, g.uvMax, g.color, page_, DrawSpace::Screen));
  }

 private:
  TextLayout layout_;
  TextureId page_;
  glm::vec2 origin_;
};

Image PaintSky() {
  Image image(512, 256);
  Painter painter(image);
  painter.FillRect({0, 0}, {512, 256},
                   Paint::Linear({0, 0}, {0, 256}, {{0.0f, Color::Hex(0x2b3a67)}, {1.0f, Color::Hex(0xc9a27e)}}));
  return image;
}

Image PaintCoin() {
  Image image(128, 128);
  Painter painter(image);
  // The dark disc is 8 pixels larger in radius than the one painted over it, and what stays
  // visible is the coin's rim.
  painter.FillCircle({64, 64}, 60, Paint::Solid(Color::Hex(0x8a5a00)));
  painter.FillCircle({64, 64}, 52, Paint::Radial({50, 48}, 70, {{0.0f, Color::Hex(0xffe680)}, {1.0f, Color::Hex(0xd99a00)}}));
  return image;
}

Image PaintBlade() {
  Image image(256, 48);
  Painter painter(image);
  // Painting order matters: the grip covers the blade's left end, and the guard then covers the
  // joint between the two.
  painter.FillCapsule({60, 24}, {236, 24}, 10, Paint::Linear({0, 14}, {0, 34}, {{0.0f, Color::Hex(0xf0f4ff)}, {1.0f, Color::Hex(0x7d8aa6)}}));
  painter.FillRoundedRect({8, 16}, {64, 32}, 6, Paint::Solid(Color::Hex(0x5a3218)));
  painter.FillRoundedRect({56, 4}, {68, 44}, 4, Paint::Solid(Color::Hex(0xc8a040)));
  return image;
}

Image PaintDot() {
  Image image(32, 32);
  Painter painter(image);
  // Alpha falls to 0 at the circle's edge, so overlapping sparks blend without hard outlines.
  painter.FillCircle({16, 16}, 15, Paint::Radial({16, 16}, 15, {{0.0f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}}));
  return image;
}

SpriteRenderer* AddSprite(Engine& e, const char* name, const SpritePtr& sprite, glm::vec3 at, int order) {
  GameObject* o = e.CreateObject(name);
  o->transform()->position(at);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite(sprite);
  r->sortingOrder(order);
  return r;
}

// The whole rendering model at once, saved as a PNG to look at: a painted sky and ground under a
// lit material with two coloured lights, painted sprites (one turned 180 degrees about y), a
// spark fountain from a cone turned -90 degrees about x, and text in Latin and Cyrillic.
TEST(RenderDemoTest, PaintedSpritesParticlesLightsAndTextInOneFrame) {
  if (!VirtualDisplay::Ensure()) GTEST_SKIP() << VirtualDisplay::Reason();
  RenderWorld world;
  world.engine().AddSystem<Input>();
  DesktopShellOptions options;
  // Without vsync and with a fixed frame time, simulated time depends on the number of frames and
  // not on the machine's speed.
  options.vsync = false;
  options.fixedFrameTime = 1.0f / 60.0f;
  DesktopShell shell(world.engine(), options);
  if (!shell.Open()) GTEST_SKIP() << "no GL 3.3 context on this display";

  TextureStore& textures = world.render().textures();
  AtlasBuilder builder;
  builder.Add("sky", PaintSky());
  builder.Add("coin", PaintCoin());
  builder.Add("blade", PaintBlade(), {0.1f, 0.5f});
  builder.Add("dot", PaintDot());
  const Atlas atlas = builder.Build();
  std::vector<TextureId> pages;
  // One texture is made for each atlas page, in page order, so an entry's page number can index
  // this vector directly.
  for (const Image& page : atlas.pages) pages.push_back(textures.CreateFromImage(page, {TextureFilter::Linear, false, "demo"}));
  // Turns an atlas name into a sprite at the given number of pixels per unit. The name must be one
  // of those added to the builder above, because the entry is dereferenced straight away.
  auto sprite = [&](const char* name, float ppu) {
    const AtlasEntry* entry = atlas.Find(name);
    return Sprite::FromAtlas(*entry, pages[size_t(entry->page)], ppu);
  };

  FontRegistry fonts;
  const FontAsset* font = fonts.Default();
  ASSERT_NE(font, nullptr);
  // The font's atlas page holds alpha alone and is widened to RGBA to fit the texture store.
  const TextureId glyphPage = textures.Create(font->atlas->Width(), font->atlas->Height(),
                                              AlphaToRgba(font->atlas->AlphaPage()),
                                              {TextureFilter::Linear, true, "Roboto-Regular"});
  TextStyle style;
  style.size = 48;
  TextBoxSettings box;
  box.size = {1200, 140};
  TextOverlay title(LayoutRichText("Steelwave <color=#ffcc40>Сталь и волна</color>\n<size=28>Kills 1200 · Убийства 1200</size>",
                                   style, box, fonts),
                    glyphPage, {40, 560});
  // The render system is given the address of a local object, so title has to stay alive and in
  // place until RemoveDrawSource at the end of the test.
  world.render().AddDrawSource(&title);

  world.Build([&](Engine& e) {
    RenderWorld::AddCamera(e)->backgroundColor({0.05f, 0.05f, 0.08f, 1});
    const auto lit = Material::MakeLit("SceneryLit", glm::vec3(0.35f));
    // The sky is 512 by 256 pixels; at 25.6 pixels per unit that makes 20 by 10 world units. Order
    // -10 puts it behind the ground at -5 and the other sprites at 0 and 1.
    auto* sky = AddSprite(e, "Sky", sprite("sky", 25.6f), {0, 0, 5}, -10);
    sky->material(lit);
    auto* ground = AddSprite(e, "Ground", sprite("sky", 25.6f), {0, -4.2f, 0}, -5);
    // The ground reuses the sky's picture, flattened to a fifth of its height (2 units) and
    // darkened by its tint.
    ground->transform()->localScale({1, 0.2f, 1});
    ground->color({0.35f, 0.28f, 0.2f, 1});
    ground->material(lit);
    AddSprite(e, "Coin", sprite("coin", 128), {-3, -2.5f, 0}, 0);
    AddSprite(e, "Blade", sprite("blade", 100), {1, -1, 0}, 1);
    AddSprite(e, "Blade Mirrored", sprite("blade", 100), {-1, 0.5f, 0}, 1)->transform()->localEulerAngles({0, 180, 0});

    const std::pair<glm::vec3, glm::vec3> lights[] = {{{-5, -1, 0}, {1.0f, 0.55f, 0.2f}}, {{5, 1, 0}, {0.3f, 0.5f, 1.0f}}};
    for (const auto& [at, color] : lights) {
      GameObject* o = e.CreateObject("Light");
      o->transform()->position(at);
      auto* light = o->AddComponent<Light2D>();
      light->color(color);
      light->intensity(1.5f);
      light->radius(6);
    }

    GameObject* fountain = e.CreateObject("Sparks");
    fountain->transform()->position({4, -3.5f, 0});
    fountain->transform()->localEulerAngles({-90, 0, 0});
    auto* sparks = fountain->AddComponent<ParticleSystem>();
    sparks->sprite = sprite("dot", 100);
    sparks->rateOverTime = 120;
    // The longest lifetime, 1.4 s, exceeds the one second simulated before the capture, so sparks
    // of many ages are in the picture.
    sparks->startLifetime = MinMaxFloat(0.8f, 1.4f);
    sparks->startSpeed = MinMaxFloat(3, 5);
    sparks->startSize = MinMaxFloat(0.15f, 0.35f);
    sparks->gravityModifier = 0.4f;
    sparks->shapeAngle = 20;
    sparks->shapeRadius = 0.1f;
    sparks->simulationSpace = SimulationSpace::World;
    sparks->blend = BlendMode::Additive;
    sparks->sortingOrder = 5;
    // Sparks cool from pale yellow to deep orange. Their alpha stays at 1 until 60% of the
    // lifetime and then falls to 0 at the end.
    sparks->colorOverLifetime(Gradient({{glm::vec3(1, 0.95f, 0.6f), 0}, {glm::vec3(1, 0.3f, 0.05f), 1}},
                                       {{1, 0}, {1, 0.6f}, {0, 1}}));
  });
  // 59 frames here and the captured one below make 60, which is one second at 1/60 s a frame.
  for (int i = 0; i < 59; ++i) ASSERT_TRUE(shell.Frame());
  const std::string path = testsupport::OutputPath("render_demo.png");
  // The request applies to the next frame, so it has to come before the last shell.Frame() call.
  shell.CaptureNextFrame(path);
  ASSERT_TRUE(shell.Frame());
  EXPECT_TRUE(shell.lastScreenshotSaved()) << path;

  const Image& frame = shell.lastCapture();
  // The pixel box searched below is fixed for a capture 1280 wide; at another size it would look
  // at a different part of the scene.
  ASSERT_EQ(frame.Width(), 1280);
  // The sparks rise above the fountain: bright warm pixels a unit or more above the emitter.
  int warm = 0;
  for (int y = 330; y < 480; ++y)
    for (int x = 880; x < 1060; ++x) {
      const Rgba8 p = frame.At(x, y);
      if (p.r > 200 && p.g > 100) ++warm;
    }
  // The box holds 150 * 180 = 27000 pixels. Asking for just over 200 warm ones shows that the
  // fountain is there without depending on where single sparks happen to be.
  EXPECT_GT(warm, 200);
  world.render().RemoveDrawSource(&title);
}

}  // namespace
