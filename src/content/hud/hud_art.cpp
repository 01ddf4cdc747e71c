/*
 * Paints the arena HUD's pictures in code and hands them out as sprites by name. Paint runs one
 * painter per picture, packs the results into an atlas and turns its pages into textures, keeping
 * their ids in page order. Get then finds a name in the atlas and joins the picture's place to the
 * texture of its page, so it depends on Paint having filled the object. The painters work in
 * pixels with y growing downward, and later shapes cover earlier ones, so the order of the fills
 * matters.
 */
#include "content/hud/hud_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/paint/painter.h"

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;
using engine::Path;
using engine::StrokeStyle;

namespace hud {
namespace {

// Sides in pixels. The painters' coordinates are written out for these sizes (centre 128 for the
// discs, 80 for the icons), so changing a side alone leaves the pictures off centre.
constexpr int kDisc = 256;
constexpr int kIcon = 160;
const Color kIconLight = Color::Hex(0xf2f4fa);
const Color kIconShade = Color::Hex(0xaab4cc);

// Callers pass roughly the top and bottom y of their own shape, such as 26 and 134 for the arrow,
// so the full range from light to shade falls on it.
Paint IconPaint(float top, float bottom) {
  return Paint::Linear({0, top}, {0, bottom}, {{0.0f, kIconLight}, {1.0f, kIconShade}});
}

// The round backing of every control: smoked glass with a bright rim, so icons read over any arena.
Image PaintDisc() {
  Image image(kDisc, kDisc);
  Painter p(image);
  const glm::vec2 c{128, 128};
  // Radius 124 leaves 4 pixels clear at each side. The glass above it has radius 116, so 8 pixels
  // of rim stay uncovered; being translucent, it also lets some rim colour through.
  p.FillCircle(c, 124, Paint::Solid(Color::Hex(0xdfe6ff, 0.55f)));
  p.FillCircle(
      c, 116,
      Paint::Radial({128, 96}, 150, {{0.0f, Color::Hex(0x3a4462, 0.62f)}, {1.0f, Color::Hex(0x12151f, 0.70f)}}));
  return image;
}

// White disc for the radial cooldown overlays; the image colour darkens it.
Image PaintSolidDisc() {
  Image image(kDisc, kDisc);
  Painter p(image);
  p.FillCircle({128, 128}, 124, Paint::Solid(Color{1, 1, 1, 1}));
  return image;
}

Image PaintArrow(bool right) {
  Image image(kIcon, kIcon);
  Painter p(image);
  std::vector<glm::vec2> shape{{30, 62}, {88, 62}, {88, 26}, {138, 80}, {88, 134}, {88, 98}, {30, 98}};
  // The points describe the right arrow. The left one mirrors x before the outline is built, so
  // glow and fill agree; the tip moves from 138 to 160 - 138 = 22.
  if (!right)
    for (glm::vec2& point : shape) point.x = float(kIcon) - point.x;
  Path outline;
  outline.AddPolygon(shape);
  // The dark halo goes down first; the fill then covers its inner part and leaves a soft border
  // that sets the light icon off from a bright arena.
  p.Glow(outline, Color::Hex(0x000000, 0.6f), 4.0f);
  p.FillPolygon(shape, IconPaint(26, 134));
  return image;
}

// Speed streaks behind a double chevron.
Image PaintDash() {
  Image image(kIcon, kIcon);
  Painter p(image);
  const StrokeStyle streak{8.0f};
  for (float y : {52.0f, 80.0f, 108.0f}) {
    const float from = y == 80.0f ? 14.0f : 30.0f;
    const glm::vec2 line[] = {{from, y}, {70, y}};
    // The gradient starts at the streak's own left end, so the long and the short ones both fade
    // in over their whole length.
    p.Stroke(line, streak,
             Paint::Linear({from, 0}, {70, 0}, {{0.0f, Color::Hex(0x9fd8ff, 0.0f)}, {1.0f, Color::Hex(0x9fd8ff)}}));
  }
  const StrokeStyle chevron{16.0f, engine::LineJoin::Miter, engine::LineCap::Round};
  for (float x : {78.0f, 110.0f}) {
    const glm::vec2 line[] = {{x, 40}, {x + 32, 80}, {x, 120}};
    p.Stroke(line, chevron, IconPaint(40, 120));
  }
  return image;
}

// A heater shield: steel rim, blue field, gold cross, for the block control.
Image PaintShield() {
  Image image(kIcon, kIcon);
  Painter p(image);
  // Straight top and upper sides, then both sides curve in to the point; mirrored about x = 80.
  auto outline = [](float inset) {
    // The point rises by 1.6 times the inset, since a rim of even width measures more across a
    // sharp corner. Inset 10 gives top 32, side 122 and bottom 130.
    const float top = 22 + inset, side = 132 - inset, bottom = 146 - inset * 1.6f;
    std::vector<glm::vec2> right{{80, top}, {side, top}};
    constexpr int kSteps = 20;
    for (int i = 0; i <= kSteps; ++i) {
      const float t = float(i) / float(kSteps);
      // x leaves the side slowly and then ever faster while y falls evenly. On the outer shield, t
      // = 0.5 gives x = 132 - 52 * 0.25 = 119 and y = 72 + 37 = 109.
      right.push_back({side - (side - 80) * t * t, 72 + (bottom - 72) * t});
    }
    std::vector<glm::vec2> points = right;
    // Goes back up the left side. It starts one before the last point, so the tip on the axis is
    // not doubled, and ends on the top middle again, closing the ring. Testing before the
    // decrement lets the unsigned index reach 0 in the body.
    for (std::size_t i = right.size() - 1; i-- > 0;) points.push_back({160.0f - right[i].x, right[i].y});
    return points;
  };
  const std::vector<glm::vec2> outer = outline(0.0f);
  const std::vector<glm::vec2> inner = outline(10.0f);
  Path shape;
  shape.AddPolygon(outer);
  p.Glow(shape, Color::Hex(0x000000, 0.6f), 4.0f);
  p.FillPolygon(outer, IconPaint(22, 146));
  p.FillPolygon(inner, Paint::Linear({0, 32}, {0, 130}, {{0.0f, Color::Hex(0x4f7bd8)}, {1.0f, Color::Hex(0x1f3470)}}));
  p.FillRoundedRect({73, 34}, {87, 124}, 4, Paint::Solid(Color::Hex(0xffd36b)));
  p.FillRoundedRect({42, 58}, {118, 72}, 4, Paint::Solid(Color::Hex(0xffd36b)));
  return image;
}

// Two crossed blades meeting in a spark, for the katana's parry.
Image PaintParry() {
  Image image(kIcon, kIcon);
  Painter p(image);
  auto blade = [&](glm::vec2 hilt, glm::vec2 tip) {
    Path edge;
    edge.AddCapsule(hilt, tip, 7);
    p.Glow(edge, Color::Hex(0x000000, 0.5f), 3.0f);
    p.FillCapsule(hilt, tip, 7, IconPaint(20, 140));
    // The unit direction and its perpendicular place guard and grip at any slant: the guard 14
    // pixels up the blade, the grip 14 behind the hilt. Hilt and tip must differ, or normalize
    // divides by zero.
    const glm::vec2 dir = glm::normalize(tip - hilt);
    const glm::vec2 side{-dir.y, dir.x};
    const glm::vec2 guard = hilt + dir * 14.0f;
    p.FillCapsule(guard - side * 16.0f, guard + side * 16.0f, 5, Paint::Solid(Color::Hex(0xffd36b)));
    p.FillCapsule(hilt - dir * 14.0f, hilt, 6, Paint::Solid(Color::Hex(0x6b4a2a)));
  };
  blade({34, 134}, {130, 26});
  blade({126, 134}, {30, 26});
  Path spark;
  spark.AddCircle({80, 66}, 16);
  p.Glow(spark, Color::Hex(0xffe27a, 0.9f), 8.0f, 1.5f);
  const glm::vec2 star[] = {{80, 46}, {86, 60}, {100, 66}, {86, 72}, {80, 86}, {74, 72}, {60, 66}, {74, 60}};
  p.FillPolygon(star, Paint::Solid(Color::Hex(0xfff6d0)));
  return image;
}

// A figure's after-images sweeping aside, for the daggers' evasion.
Image PaintEvasion() {
  Image image(kIcon, kIcon);
  Painter p(image);
  const float alphas[] = {0.25f, 0.5f, 1.0f};
  // The figures stand at x = 46, 72 and 98; the solid one is painted last, over its fainter
  // copies.
  for (int i = 0; i < 3; ++i) {
    const float x = 46.0f + 26.0f * float(i);
    const Color body = i == 2 ? kIconLight : Color::Hex(0x9fd8ff, alphas[i]);
    p.FillCircle({x + 8, 36}, 13, Paint::Solid(body));
    const glm::vec2 torso[] = {{x + 6, 52}, {x - 2, 92}};
    p.Stroke(torso, StrokeStyle{14.0f}, Paint::Solid(body));
    const glm::vec2 legs[] = {{x - 22, 134}, {x - 2, 92}, {x + 18, 134}};
    p.Stroke(legs, StrokeStyle{11.0f}, Paint::Solid(body));
    const glm::vec2 arms[] = {{x - 20, 70}, {x + 4, 62}, {x + 26, 78}};
    p.Stroke(arms, StrokeStyle{9.0f}, Paint::Solid(body));
  }
  return image;
}

Image PaintPause() {
  Image image(kIcon, kIcon);
  Painter p(image);
  Path bars;
  bars.AddRoundedRect({46, 36}, {72, 124}, 8);
  bars.AddRoundedRect({88, 36}, {114, 124}, 8);
  p.Glow(bars, Color::Hex(0x000000, 0.6f), 4.0f);
  p.FillPath(bars, IconPaint(36, 124));
  return image;
}

Image PaintCoin() {
  Image image(128, 128);
  Painter p(image);
  Path ring;
  ring.AddCircle({64, 64}, 56);
  p.Glow(ring, Color::Hex(0xffc040, 0.7f), 6.0f);
  // Nested discs, largest first: each smaller one leaves a ring of the one below, 8 pixels of dark
  // rim, then 18 of gold.
  p.FillCircle({64, 64}, 56, Paint::Solid(Color::Hex(0x8a5a00)));
  p.FillCircle({64, 64}, 48, Paint::Radial({50, 46}, 70, {{0.0f, Color::Hex(0xfff0a0)}, {1.0f, Color::Hex(0xd99a00)}}));
  p.FillCircle({64, 64}, 30, Paint::Solid(Color::Hex(0xc98a00)));
  p.FillCircle({64, 64}, 24, Paint::Radial({58, 56}, 36, {{0.0f, Color::Hex(0xffe890)}, {1.0f, Color::Hex(0xe0a810)}}));
  p.FillEllipse({46, 40}, {12, 6}, -0.7f, Paint::Solid(Color::Hex(0xffffff, 0.7f)));
  return image;
}

// A skull badge beside the kill score.
Image PaintKills() {
  Image image(96, 96);
  Painter p(image);
  Path skull;
  skull.AddCircle({48, 42}, 30);
  skull.AddRoundedRect({30, 52}, {66, 82}, 8);
  p.Glow(skull, Color::Hex(0x000000, 0.6f), 3.0f);
  const Paint bone = Paint::Linear({0, 12}, {0, 82}, {{0.0f, Color::Hex(0xfaf6ec)}, {1.0f, Color::Hex(0xc8c0ae)}});
  p.FillPath(skull, bone);
  const Paint hollow = Paint::Solid(Color::Hex(0x2a1a1a));
  p.FillEllipse({36, 46}, {9, 10}, 0.2f, hollow);
  p.FillEllipse({60, 46}, {9, 10}, -0.2f, hollow);
  const glm::vec2 nose[] = {{48, 56}, {53, 65}, {43, 65}};
  p.FillPolygon(nose, hollow);
  for (float x : {39.0f, 48.0f, 57.0f}) p.FillRoundedRect({x - 2, 72}, {x + 2, 82}, 1, hollow);
  return image;
}

Image PaintHeart() {
  Image image(96, 96);
  Painter p(image);
  Path heart;
  // The triangle's top corners, at x = 14 and 82, nearly meet the lobes' outer sides at 13 and 83,
  // so the outline runs on without a visible step.
  heart.AddCircle({33, 36}, 20);
  heart.AddCircle({63, 36}, 20);
  const glm::vec2 tip[] = {{14, 44}, {82, 44}, {48, 84}};
  heart.AddPolygon(tip);
  p.Glow(heart, Color::Hex(0x000000, 0.6f), 3.0f);
  p.FillPath(heart, Paint::Radial({38, 30}, 60, {{0.0f, Color::Hex(0xff8080)}, {1.0f, Color::Hex(0xc01818)}}));
  p.FillEllipse({32, 28}, {8, 5}, -0.6f, Paint::Solid(Color::Hex(0xffffff, 0.6f)));
  return image;
}

Image PaintHealthFrame() {
  Image image(512, 64);
  Painter p(image);
  p.FillRoundedRect({1, 1}, {511, 63}, 22, Paint::Solid(Color::Hex(0xdfe6ff, 0.7f)));
  // The inner rectangle is 4 pixels in on every side and its corner radius is 4 smaller, which
  // keeps the rim equally wide round the corners. The panel and button painters do likewise.
  p.FillRoundedRect({5, 5}, {507, 59}, 18, Paint::Solid(Color::Hex(0x0d0f16, 0.85f)));
  return image;
}

Image PaintHealthFill() {
  Image image(496, 48);
  Painter p(image);
  // Painted to the picture's edges. At the same scale, 496 by 48 leaves 3 pixels on each side
  // within the frame's inner 502 by 54.
  p.FillRoundedRect(
      {0, 0}, {496, 48}, 14,
      Paint::Linear({0, 0}, {0, 48},
                    {{0.0f, Color::Hex(0xff6a5a)}, {0.45f, Color::Hex(0xd8261e)}, {1.0f, Color::Hex(0x8c1010)}}));
  p.FillRoundedRect({10, 6}, {486, 16}, 5, Paint::Solid(Color::Hex(0xffffff, 0.3f)));
  return image;
}

// A red band along the screen's edges, deepest in the corners, clear over the whole middle of the
// screen where the fight is; stretched over the screen, so the band is measured from each edge.
constexpr int kVignetteSide = 256;
// VignetteClearMiddle reads this too, so the picture and its clear rectangle change together.
constexpr float kVignetteBand = 0.2f;  // of the half-size, from each edge inward

Image PaintVignette() {
  constexpr int kSide = kVignetteSide;
  constexpr float kBand = kVignetteBand;
  Image image(kSide, kSide);
  // The middle is at 127.5, between texels 127 and 128, so the first and last texels are equally
  // far from it and get the full edge value.
  const float half = 0.5f * float(kSide - 1);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float dx = 1.0f - std::abs(float(x) - half) / half;  // 0 at the left and right edges
      const float dy = 1.0f - std::abs(float(y) - half) / half;
      const float fx = std::max(0.0f, 1.0f - dx / kBand);
      const float fy = std::max(0.0f, 1.0f - dy / kBand);
      // Taking the length of both parts blends the side bands into each other at the corners,
      // where it would pass 1 without the cap. Squaring it below softens the inner border: halfway
      // through the band, at dx = 0.1, alpha is 0.8 * 0.25 = 0.2.
      const float edge = std::min(1.0f, std::sqrt(fx * fx + fy * fy));
      const float alpha = 0.8f * edge * edge;
      image.Set(x, y, engine::ToRgba8(Color{0.72f, 0.0f, 0.0f, alpha}));
    }
  return image;
}

Image PaintPanel() {
  Image image(512, 512);
  Painter p(image);
  p.FillRoundedRect({2, 2}, {510, 510}, 40, Paint::Solid(Color::Hex(0x8a9ccc, 0.8f)));
  p.FillRoundedRect(
      {8, 8}, {504, 504}, 34,
      Paint::Linear({0, 8}, {0, 504}, {{0.0f, Color::Hex(0x232a3e, 0.96f)}, {1.0f, Color::Hex(0x10131c, 0.96f)}}));
  return image;
}

Image PaintMenuButton(uint32_t top, uint32_t bottom) {
  Image image(384, 112);
  Painter p(image);
  p.FillRoundedRect({2, 2}, {382, 110}, 28, Paint::Solid(Color::Hex(0x0a0c12, 0.9f)));
  p.FillRoundedRect({6, 6}, {378, 106}, 24,
                    Paint::Linear({0, 6}, {0, 106}, {{0.0f, Color::Hex(top)}, {1.0f, Color::Hex(bottom)}}));
  p.FillRoundedRect({18, 12}, {366, 40}, 12, Paint::Solid(Color::Hex(0xffffff, 0.12f)));
  return image;
}

// A play triangle on a film frame, for the rewarded video.
Image PaintVideo() {
  Image image(96, 96);
  Painter p(image);
  p.FillRoundedRect({6, 18}, {90, 78}, 12, Paint::Solid(kIconLight));
  p.FillRoundedRect({12, 24}, {84, 72}, 8, Paint::Solid(Color::Hex(0x7a4a08)));
  const glm::vec2 play[] = {{38, 32}, {64, 48}, {38, 64}};
  p.FillPolygon(play, Paint::Solid(kIconLight));
  return image;
}

// A circular arrow for restart.
Image PaintRestart() {
  Image image(96, 96);
  Painter p(image);
  std::vector<glm::vec2> arc;
  for (int i = 0; i <= 24; ++i) {
    // Runs from 0.9 to 5.5 radians, about 264 degrees. With y downward this is clockwise, from the
    // lower right round the left to the upper right, where the arrowhead sits on the last point.
    const float a = 0.9f + 4.6f * float(i) / 24.0f;
    arc.push_back({48 + 28 * std::cos(a), 48 + 28 * std::sin(a)});
  }
  p.Stroke(arc, StrokeStyle{10.0f}, Paint::Solid(kIconLight));
  const glm::vec2 end = arc.back();
  const glm::vec2 head[] = {{end.x - 14, end.y - 12}, {end.x + 16, end.y - 6}, {end.x + 2, end.y + 18}};
  p.FillPolygon(head, Paint::Solid(kIconLight));
  return image;
}

Image PaintHome() {
  Image image(96, 96);
  Painter p(image);
  const glm::vec2 roof[] = {{48, 14}, {86, 48}, {74, 48}, {74, 84}, {22, 84}, {22, 48}, {10, 48}};
  p.FillPolygon(roof, Paint::Solid(kIconLight));
  p.FillRoundedRect({40, 58}, {56, 84}, 3, Paint::Solid(Color::Hex(0x2a3550)));
  return image;
}

}  // namespace

HudArt HudArt::Paint(engine::TextureStore* textures) {
  engine::AtlasBuilder builder;
  // These names are the keys for Get, so renaming one means changing its users too. All pictures
  // must be added before Build lays out the pages.
  builder.PaintAndAdd({
      {"disc", [] { return engine::PaintedPicture{PaintDisc()}; }},
      {"solid_disc", [] { return engine::PaintedPicture{PaintSolidDisc()}; }},
      {"arrow_left", [] { return engine::PaintedPicture{PaintArrow(false)}; }},
      {"arrow_right", [] { return engine::PaintedPicture{PaintArrow(true)}; }},
      {"dash", [] { return engine::PaintedPicture{PaintDash()}; }},
      {"shield", [] { return engine::PaintedPicture{PaintShield()}; }},
      {"parry", [] { return engine::PaintedPicture{PaintParry()}; }},
      {"evasion", [] { return engine::PaintedPicture{PaintEvasion()}; }},
      {"pause", [] { return engine::PaintedPicture{PaintPause()}; }},
      {"coin", [] { return engine::PaintedPicture{PaintCoin()}; }},
      {"kills", [] { return engine::PaintedPicture{PaintKills()}; }},
      {"heart", [] { return engine::PaintedPicture{PaintHeart()}; }},
      {"health_frame", [] { return engine::PaintedPicture{PaintHealthFrame()}; }},
      {"health_fill", [] { return engine::PaintedPicture{PaintHealthFill()}; }},
      {"vignette", [] { return engine::PaintedPicture{PaintVignette()}; }},
      {"panel", [] { return engine::PaintedPicture{PaintPanel()}; }},
      {"button_blue", [] { return engine::PaintedPicture{PaintMenuButton(0x5a86e0, 0x2a4690)}; }},
      {"button_grey", [] { return engine::PaintedPicture{PaintMenuButton(0x646c80, 0x353a48)}; }},
      {"button_gold", [] { return engine::PaintedPicture{PaintMenuButton(0xf0b840, 0xa86a10)}; }},
      {"video", [] { return engine::PaintedPicture{PaintVideo()}; }},
      {"restart", [] { return engine::PaintedPicture{PaintRestart()}; }},
      {"home", [] { return engine::PaintedPicture{PaintHome()}; }},
  });

  HudArt art;
  // One texture id is stored per page, in page order, because Get uses the entry's page number as
  // an index. Without a store each page still gets an id, so the index stays valid.
  art.atlas_ = builder.Build();
  // The store takes the pages' pixels; the sprites need only the places of the pictures.
  for (Image& page : art.atlas_.pages)
    art.pages_.push_back(textures ? textures->CreateFromImage(std::move(page), {engine::TextureFilter::Linear, false, "hud"})
                                  : engine::kWhiteTexture);
  // The swap drops the images together with the vector's own storage, which clear would keep. With
  // no store, the pages still hold their pixels up to here.
  std::vector<Image>().swap(art.atlas_.pages);
  return art;
}

glm::vec4 HudArt::VignetteClearMiddle() {
  // The texels nearer the middle than the band are clear; a linearly filtered sample blends the
  // two texels around it, so the clear part starts half a texel inside the first clear one.
  const float half = 0.5f * float(kVignetteSide - 1);
  // 0.2 * 127.5 = 25.5, so texel 26 is the first with alpha 0 and, by symmetry, 255 - 26 = 229 is
  // the last.
  const float firstClear = std::ceil(kVignetteBand * half);
  const float lastClear = float(kVignetteSide - 1) - firstClear;
  // Texel centres lie at half steps: 26.5 / 256 is about 0.104 and 229.5 / 256 about 0.896.
  const float from = (firstClear + 0.5f) / float(kVignetteSide), to = (lastClear + 0.5f) / float(kVignetteSide);
  return {from, from, to, to};
}

engine::SpritePtr HudArt::Get(std::string_view name) const {
  const engine::AtlasEntry* entry = atlas_.Find(name);
  if (!entry) return nullptr;
  return engine::Sprite::FromAtlas(*entry, pages_[size_t(entry->page)], 100.0f);
}

}  // namespace hud
