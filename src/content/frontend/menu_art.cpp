/*
 * Paints the front end's pictures in code and hands them out as sprites. Each painter function
 * draws on an Image of its own; MenuArt::Paint gives them to an atlas builder by name, makes one
 * texture per finished page and paints the HUD's art as well. MenuArt::Of does this on the first
 * request and keeps the result in an engine system, and Get joins an atlas entry with the texture
 * of its page. Entries refer to pages by index, so pages_ has to keep the order of the atlas
 * pages.
 */
#include "content/frontend/menu_art.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/paint/painter.h"
#include "engine/paint/stroke.h"
#include "engine/render/render_system.h"

namespace content::menus {
namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

// The icon painters use literal coordinates for a 96 square with its centre at (48, 48), so
// another size here would not scale the drawings.
constexpr int kIconSize = 96;
const Color kIcon = Color::Hex(0xf2f4fa);
// Details such as the gear's hub are painted over the light shape in this colour, not cut out of
// it, so they have to be drawn after it.
const Color kIconShade = Color::Hex(0x2a3550);

engine::StrokeStyle Line(float width, bool closed = false) {
  engine::StrokeStyle style;
  style.width = width;
  style.closed = closed;
  return style;
}

Image PaintPlay() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  const glm::vec2 triangle[] = {{28, 14}, {84, 48}, {28, 82}};
  p.FillPolygon(triangle, Paint::Solid(kIcon));
  return image;
}

Image PaintTrophy() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  const glm::vec2 cup[] = {{22, 12}, {74, 12}, {70, 40}, {58, 54}, {38, 54}, {26, 40}};
  p.FillPolygon(cup, Paint::Solid(kIcon));
  const glm::vec2 left[] = {{22, 18}, {10, 20}, {14, 36}, {26, 42}};
  const glm::vec2 right[] = {{74, 18}, {86, 20}, {82, 36}, {70, 42}};
  // Both ends of each handle lie within half the line's width of the cup's edge, so no gap shows
  // at the joints.
  p.Stroke(left, Line(6), Paint::Solid(kIcon));
  p.Stroke(right, Line(6), Paint::Solid(kIcon));
  p.FillRect({43, 52}, {53, 70}, Paint::Solid(kIcon));
  p.FillRoundedRect({28, 70}, {68, 84}, 4, Paint::Solid(kIcon));
  p.FillCircle({48, 28}, 8, Paint::Solid(kIconShade));
  return image;
}

// One sword from the lower left to the upper right, drawn with the painter turned.
void Sword(Painter& p, float angle) {
  // Save and Restore keep the shift and turn to this sword; without them the second sword would be
  // turned on top of the first.
  p.Save();
  p.Translate({48, 48});
  p.Rotate(angle);
  // The origin is now the icon's centre. The blade reaches 40 + 5 = 45 from it and the grip 38 + 4
  // = 42, so the sword stays inside the 48 half size at any angle.
  p.FillCapsule({-20, 0}, {40, 0}, 5, Paint::Solid(kIcon));
  p.FillRoundedRect({-22, -13}, {-17, 13}, 2, Paint::Solid(kIcon));
  p.FillCapsule({-38, 0}, {-22, 0}, 4, Paint::Solid(kIcon));
  p.Restore();
}

Image PaintSwords() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  Sword(p, -std::numbers::pi_v<float> / 4.0f);
  // Y grows downwards, so -45 degrees points to the upper right and -135 degrees to the upper
  // left: the two swords mirror each other and cross at the centre.
  Sword(p, -3.0f * std::numbers::pi_v<float> / 4.0f);
  return image;
}

Image PaintGear() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    p.Save();
    p.Translate({48, 48});
    // Eight teeth stand 45 degrees apart; tooth 2, for example, is turned by 90 degrees.
    p.Rotate(2.0f * std::numbers::pi_v<float> * float(i) / kTeeth);
    // A tooth spans 24 to 42 from the centre. The disc of radius 30 painted below covers its inner
    // 6, which joins the teeth to the wheel.
    p.FillRoundedRect({-8, -42}, {8, -24}, 3, Paint::Solid(kIcon));
    p.Restore();
  }
  p.FillCircle({48, 48}, 30, Paint::Solid(kIcon));
  p.FillCircle({48, 48}, 13, Paint::Solid(kIconShade));
  return image;
}

Image PaintBack() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  const glm::vec2 head[] = {{14, 48}, {46, 18}, {46, 78}};
  p.FillPolygon(head, Paint::Solid(kIcon));
  // The shaft starts 6 inside the head, so its rounded left corners disappear in the triangle.
  p.FillRoundedRect({40, 38}, {84, 58}, 6, Paint::Solid(kIcon));
  return image;
}

// A power switch: a ring open at the top with a bar through the gap.
Image PaintPower() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  std::vector<glm::vec2> ring;
  constexpr float kGap = 0.2f;  // of a half turn, on each side of the top
  for (int k = 0; k <= 24; ++k) {
    // With y downwards, -0.5 of pi is the top. The arc runs from -54 degrees (k = 0) through the
    // right, bottom and left to 234 degrees (k = 24), leaving 36 degrees open on each side of the
    // top.
    const float a = std::numbers::pi_v<float> * (-0.5f + kGap + (2.0f - 2.0f * kGap) * float(k) / 24.0f);
    ring.push_back({48 + 28 * std::cos(a), 54 + 28 * std::sin(a)});
  }
  p.Stroke(ring, Line(9), Paint::Solid(kIcon));
  // The ring's ends lie about 16 to either side of x = 48, which leaves clear space around this 9
  // wide bar.
  const glm::vec2 bar[] = {{48, 14}, {48, 50}};
  p.Stroke(bar, Line(9), Paint::Solid(kIcon));
  return image;
}

Image PaintShield() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  const glm::vec2 shield[] = {{48, 8}, {82, 20}, {78, 52}, {48, 88}, {18, 52}, {14, 20}};
  p.FillPolygon(shield, Paint::Solid(kIcon));
  const glm::vec2 tick[] = {{32, 48}, {44, 60}, {66, 34}};
  p.Stroke(tick, Line(8), Paint::Solid(kIconShade));
  return image;
}

Image PaintNoSignal() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  for (int i = 0; i < 3; ++i) {
    // The three arcs have radii 16, 32 and 48 around the dot at (48, 78).
    const float r = 16.0f + 16.0f * float(i);
    std::vector<glm::vec2> arc;
    for (int k = 0; k <= 16; ++k) {
      // The angles go from 225 to 315 degrees, a quarter turn centred on straight up.
      const float a = std::numbers::pi_v<float> * (1.25f + 0.5f * float(k) / 16.0f);
      arc.push_back({48 + r * std::cos(a), 78 + r * std::sin(a)});
    }
    p.Stroke(arc, Line(7), Paint::Solid(kIcon));
  }
  p.FillCircle({48, 78}, 7, Paint::Solid(kIcon));
  // Drawn last so that the slash crosses over the arcs and the dot.
  const glm::vec2 slash[] = {{16, 14}, {82, 84}};
  p.Stroke(slash, Line(9), Paint::Solid(Color::Hex(0xff6b5a)));
  return image;
}

Image PaintSignIn() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  p.FillCircle({48, 30}, 17, Paint::Solid(kIcon));
  // The body starts at y = 54 and the head ends at 47, so the two stay apart.
  p.FillRoundedRect({18, 54}, {78, 88}, 16, Paint::Solid(kIcon));
  return image;
}

Image PaintGlobe() {
  Image image(kIconSize, kIconSize);
  Painter p(image);
  std::vector<glm::vec2> ring;
  // Stops before 48 because the closed stroke joins the last point to the first.
  for (int k = 0; k < 48; ++k) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(k) / 48.0f;
    ring.push_back({48 + 36 * std::cos(a), 48 + 36 * std::sin(a)});
  }
  p.Stroke(ring, Line(6, true), Paint::Solid(kIcon));
  const glm::vec2 meridian[] = {{48, 12}, {48, 84}};
  const glm::vec2 equator[] = {{12, 48}, {84, 48}};
  p.Stroke(meridian, Line(5), Paint::Solid(kIcon));
  p.Stroke(equator, Line(5), Paint::Solid(kIcon));
  std::vector<glm::vec2> lens;
  for (int k = 0; k <= 32; ++k) {
    const float a = 2.0f * std::numbers::pi_v<float> * float(k) / 32.0f;
    // An ellipse as high as the ring but only 17 to each side; it touches the ring at the poles
    // and looks like two curved meridians.
    lens.push_back({48 + 17 * std::cos(a), 48 + 36 * std::sin(a)});
  }
  p.Stroke(lens, Line(5, true), Paint::Solid(kIcon));
  return image;
}

Image PaintCheck() {
  Image image(64, 64);
  Painter p(image);
  const glm::vec2 tick[] = {{12, 32}, {27, 47}, {53, 17}};
  p.Stroke(tick, Line(9), Paint::Solid(kIcon));
  return image;
}

Image PaintBox() {
  Image image(64, 64);
  Painter p(image);
  p.FillRoundedRect({1, 1}, {63, 63}, 14, Paint::Solid(kIcon));
  return image;
}

// The title's emblem: a long blade with a glowing edge in a faint halo of moonlight.
Image PaintEmblem() {
  Image image(320, 320);
  Painter p(image);
  // The gradient ends at zero alpha exactly at the circle's radius, so the halo has no visible
  // rim.
  p.FillCircle({160, 160}, 150, Paint::Radial({160, 160}, 150, {{0.0f, Color::Hex(0xbcd4ff, 0.28f)},
                                                              {0.6f, Color::Hex(0x8fb0ff, 0.1f)},
                                                              {1.0f, Color::Hex(0x8fb0ff, 0.0f)}}));
  p.Save();
  p.Translate({160, 160});
  // Turns the local x axis to the upper right; the sword below is laid out along that axis, with
  // its tip at positive x.
  p.Rotate(-std::numbers::pi_v<float> / 4.0f);
  engine::Path blade;
  blade.AddCapsule({-70, 0}, {125, 0}, 11);
  // The glow comes before the blade's fill, which covers its middle and leaves the light around
  // the edge.
  p.Glow(blade, Color::Hex(0x8fc8ff, 0.9f), 14.0f);
  p.FillCapsule({-70, 0}, {125, 0}, 11,
                Paint::Linear({0, -11}, {0, 11}, {{0.0f, Color::Hex(0xffffff)}, {1.0f, Color::Hex(0x8090b0)}}));
  // Painted after the blade: it spans -82 to -70 and so hides the blade's rounded rear end, which
  // reaches -81.
  p.FillRoundedRect({-82, -34}, {-70, 34}, 5, Paint::Solid(Color::Hex(0xd8a640)));
  p.FillCapsule({-128, 0}, {-82, 0}, 9, Paint::Solid(Color::Hex(0x5a3218)));
  p.FillCircle({-132, 0}, 12, Paint::Solid(Color::Hex(0xd8a640)));
  p.Restore();
  return image;
}

Image PaintEmber() {
  Image image(32, 32);
  Painter p(image);
  // White at every stop, with only the alpha falling towards the rim, so multiplying it by a tint
  // gives just that tint.
  p.FillCircle({16, 16}, 15, Paint::Radial({16, 16}, 15, {{0.0f, Color::Hex(0xffffff)},
                                                        {0.35f, Color::Hex(0xffffff, 0.7f)},
                                                        {1.0f, Color::Hex(0xffffff, 0.0f)}}));
  return image;
}

// Keeps the pictures with the engine that painted them.
class MenuArtCache : public engine::EngineSystem {
 public:
  explicit MenuArtCache(MenuArt value) : art(std::move(value)) {}
  MenuArt art;
};

}  // namespace

MenuArt MenuArt::Paint(engine::TextureStore* textures) {
  engine::AtlasBuilder builder;
  // The names are the keys that Get looks up, so renaming one here means changing its callers too.
  // Each lambda paints an image of its own and shares nothing that changes with the others.
  builder.PaintAndAdd({
      {"play", [] { return engine::PaintedPicture{PaintPlay()}; }},
      {"trophy", [] { return engine::PaintedPicture{PaintTrophy()}; }},
      {"swords", [] { return engine::PaintedPicture{PaintSwords()}; }},
      {"gear", [] { return engine::PaintedPicture{PaintGear()}; }},
      {"back", [] { return engine::PaintedPicture{PaintBack()}; }},
      {"shield", [] { return engine::PaintedPicture{PaintShield()}; }},
      {"power", [] { return engine::PaintedPicture{PaintPower()}; }},
      {"no_signal", [] { return engine::PaintedPicture{PaintNoSignal()}; }},
      {"sign_in", [] { return engine::PaintedPicture{PaintSignIn()}; }},
      {"globe", [] { return engine::PaintedPicture{PaintGlobe()}; }},
      {"emblem", [] { return engine::PaintedPicture{PaintEmblem()}; }},
      {"ember", [] { return engine::PaintedPicture{PaintEmber()}; }},
      {"check", [] { return engine::PaintedPicture{PaintCheck()}; }},
      {"box", [] { return engine::PaintedPicture{PaintBox()}; }},
  });
  MenuArt art;
  art.atlas_ = builder.Build();
  // Without a texture store each page still gets an entry, the white texture, so page indices stay
  // valid in Get.
  for (const Image& page : art.atlas_.pages)
    art.pages_.push_back(textures ? textures->CreateFromImage(page, {engine::TextureFilter::Linear, false, "menu"})
                                  : engine::kWhiteTexture);
  art.hud_ = hud::HudArt::Paint(textures);
  return art;
}

const MenuArt& MenuArt::Of(engine::Engine& engine) {
  // The first call settles the art for this engine: if there is no render system by then, the
  // white textures are what later calls get too. BuildMenuBackdrop adds the render system for that
  // reason before art is needed.
  if (auto* cache = engine.GetSystem<MenuArtCache>()) return cache->art;
  engine::RenderSystem* render = engine::RenderSystem::Of(engine);
  return engine.AddSystem<MenuArtCache>(Paint(render ? &render->textures() : nullptr))->art;
}

engine::SpritePtr MenuArt::Get(std::string_view name) const {
  const engine::AtlasEntry* entry = atlas_.Find(name);
  if (!entry) return nullptr;
  // The page index is in range because Paint pushed one texture for each atlas page.
  return engine::Sprite::FromAtlas(*entry, pages_[size_t(entry->page)], 100.0f);
}

}  // namespace content::menus
