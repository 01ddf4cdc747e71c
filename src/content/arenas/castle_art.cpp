// The castle at night: a moonlit indigo sky, drifting clouds, far towers with a few lit windows,
// the great wall with arched windows glowing warm and red banners, a colonnade with torches, and
// a flagstone floor.

#include "content/arenas/arena_art.h"

namespace arena_art {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

namespace {

// LitWindow uses these two for the far towers and the great wall alike, so lit glass looks the
// same at both depths.
constexpr Color kWindowCore = Color::Hex(0xffd58a);
constexpr Color kWindowGlow = Color::Hex(0xff9a3a, 0.85f);

// The sky is a single picture without the Tiling component its neighbours get, so it is painted on
// a plain Image with no wrapped copies. Paint order is depth: gradient, stars, the moon's halo,
// then the disc, which covers stars behind it. Pixel y grows downward, so 0 is the top row.
Image PaintNightSky() {
  Image image(kSkyWidth, kSkyHeight);
  Painter p(image);
  const float w = kSkyWidth;
  const float h = kSkyHeight;
  FillVertical(p, {0, 0}, {w, h},
               {{0.0f, Color::Hex(0x05071a)}, {0.45f, Color::Hex(0x121a44)}, {0.78f, Color::Hex(0x2e2f66)},
                {1.0f, Color::Hex(0x56467a)}});
  // The texture drops its pixels after upload and relies on a repaint, so painting again must give
  // the same picture. Constant seeds here and in the crater noise keep it so.
  Scatter s(141);
  for (int i = 0; i < 140; ++i) {
    // Braced initialisers are evaluated left to right, so x is drawn before y. Stars stay in the
    // upper 70 percent, clear of the palest part of the gradient.
    const glm::vec2 at{s.Range(0, w), s.Range(0, h * 0.7f)};
    SoftDot(p, at, s.Range(1.0f, 2.6f), Color::Hex(0xe8ecff, s.Range(0.3f, 0.95f)));
  }
  const glm::vec2 moon{w * 0.47f, h * 0.14f};
  // The halo reaches zero alpha at 220, the circle's own radius, so no rim shows where the circle
  // ends.
  p.FillCircle(moon, 220, Paint::Radial(moon, 220, {{0.0f, Color::Hex(0xbcc8ff, 0.4f)}, {1.0f, Color::Hex(0x8090d0, 0.0f)}}));
  const engine::ValueNoise craters(engine::NoiseSettings{142, 10.0f, 3, 0.5f, 2.0f, 0, 0});
  // The shading is centred 10 pixels up and left of the disc. The lower right edge lies about 40 +
  // 14 = 54 pixels from that centre, past the gradient's 52, and takes the darker tone; the upper
  // left edge is about 26 away and stays pale.
  p.FillCircle(moon, 40, Paint::Radial(moon - glm::vec2(10, 10), 52, {{0.0f, Color::Hex(0xfdfcf0)}, {1.0f, Color::Hex(0xc8cce0)}})
                             .ModulateBrightness(craters, 0.08f));
  return image;
}

LayerArt PaintNightClouds() {
  StripCanvas c(kSoftWidth, 192);
  Scatter s(151);
  // The noise is made for the strip's width so that the puffs match where one copy of the strip
  // meets the next.
  const engine::ValueNoise puff = TileableNoise(152, 40.0f, 4, kSoftWidth);
  for (int i = 0; i < 8; ++i) {
    const float x = s.Range(0, float(kSoftWidth));
    const float y = s.Range(70, 130);
    const glm::vec2 r{s.Range(120, 240), s.Range(16, 30)};
    // Position and radii are drawn before the lambda, so each wrapped copy of a cloud is identical
    // and a cloud cut by one edge continues at the other.
    c.Wrapped([&](float dx) {
      c.painter().FillEllipse({x + dx, y}, r, 0.0f,
                              Paint::Linear({0, y - r.y}, {0, y + r.y}, {{0.0f, Color::Hex(0x9aa4d8, 0.6f)},
                                                                         {0.5f, Color::Hex(0x3a3f70, 0.65f)},
                                                                         {1.0f, Color::Hex(0x262a52, 0.6f)}})
                                  .ModulateAlpha(puff, 0.75f));
    });
  }
  c.Blur(3.0f);
  // The pivot is the middle of the strip, so the layer's y places the centre of the cloud band.
  // The silhouette strips use a bottom pivot instead.
  return {c.Finish(), kSoftPixelsPerUnit, {0.5f, 0.5f}};
}

// A tower: a shaft with battlements or a pointed roof, drawn at x from its base line upward.
void Tower(StripCanvas& c, float x, float base, float width, float height, bool roof, const Paint& paint,
           const Color& roofColor) {
  c.Wrapped([&](float dx) {
    Painter& p = c.painter();
    const float l = x + dx - width * 0.5f;
    const float r = x + dx + width * 0.5f;
    // The shaft alone measures height; the roof or battlements rise above this line. A caller that
    // needs the top of the wall computes base - height, as PaintFarCastle does for its windows.
    const float t = base - height;
    p.FillRect({l, t}, {r, base}, paint);
    if (roof) {
      // The eaves overhang the shaft by 12 percent of its width on each side, and the apex stands
      // 1.3 widths above it: a 50 pixel tower gets 6 pixel eaves and a 65 pixel roof.
      std::vector<glm::vec2> cone{{l - width * 0.12f, t}, {x + dx, t - width * 1.3f}, {r + width * 0.12f, t}};
      p.FillPolygon(cone, Paint::Solid(roofColor));
    } else {
      const int merlons = 4;
      // Four merlons and the three gaps between them make seven equal parts, so the row starts and
      // ends on a merlon. A 42 pixel tower has 6 pixel parts, with merlons at 0, 12, 24 and 36.
      const float mw = width / float(merlons * 2 - 1);
      for (int m = 0; m < merlons; ++m)
        p.FillRect({l + float(m) * 2.0f * mw, t - mw * 1.1f}, {l + float(m) * 2.0f * mw + mw, t}, paint);
    }
  });
}

// An arched window lit from inside, with its warm halo.
void LitWindow(Painter& p, glm::vec2 bottomCentre, float width, float height, float glow) {
  engine::Path arch;
  // A corner radius of half the width turns the top edge into a half circle, which makes the arch.
  arch.AddRoundedRect(bottomCentre - glm::vec2(width * 0.5f, height), bottomCentre + glm::vec2(width * 0.5f, 0.0f),
                      width * 0.5f);
  // The halo goes down before the pane so the pane stays crisp over it. A glow of zero skips the
  // halo.
  if (glow > 0.0f) p.Glow(arch, kWindowGlow, glow, 1.0f);
  p.FillPath(arch, Paint::Linear(bottomCentre - glm::vec2(0, height), bottomCentre,
                                 {{0.0f, kWindowCore}, {1.0f, Color::Hex(0xe0782a)}}));
  // The centre bar is 3 pixels wide whatever the window's size: half of a 6 pixel tower window,
  // but a thin line in a 26 pixel one.
  p.FillRect(bottomCentre - glm::vec2(1.5f, height), bottomCentre + glm::vec2(1.5f, 0), Paint::Solid(Color::Hex(0x2a1a18)));
}

// Painted back to front: hills, curtain walls, towers, windows, then haze over them all. Walls and
// towers share one flat stone colour, so they merge into a single silhouette.
LayerArt PaintFarCastle() {
  StripCanvas c(kSoftWidth, 384);
  const float h = 384;
  const engine::ValueNoise hills = TileableNoise(161, 300.0f, 3, kSoftWidth);
  c.painter().FillPolygon(Ridge(hills, kSoftWidth, 300, 40, h), Paint::Solid(Color::Hex(0x252a55)));
  const Paint stone = Paint::Solid(Color::Hex(0x2c3262));
  Scatter s(162);
  // The two castles stand at a quarter and three quarters of the strip, so the distance between
  // neighbours is the same across the seam as inside it.
  for (int k = 0; k < 2; ++k) {
    const float centre = (0.25f + 0.5f * float(k)) * kSoftWidth;
    c.Wrapped([&](float dx) { c.painter().FillRect({centre + dx - 260, 200}, {centre + dx + 260, h}, stone); });
    for (int i = 0; i < 5; ++i) {
      // Towers start 240 pixels left of the centre and step by 120, each moved by up to 20, so
      // they keep their order. Even ones get roofs: three roofed, two with battlements.
      const float x = centre - 240 + float(i) * 120 + s.Range(-20, 20);
      const float height = s.Range(140, 250);
      Tower(c, x, 300, s.Range(34, 56), height, i % 2 == 0, stone, Color::Hex(0x22264e));
      for (int wdw = 0; wdw < 2; ++wdw) {
        // The first window sits 30 pixels below the shaft's top, since wdw is 0 there, and the
        // second 70 to 100 below. The shortest shaft is 140 pixels, so both fall on stone.
        const glm::vec2 at{x + s.Range(-8, 8), 300 - height + 30 + float(wdw) * s.Range(40, 70)};
        c.Wrapped([&](float dx) { LitWindow(c.painter(), {at.x + dx, at.y}, 6, 11, 5); });
      }
    }
  }
  // The haze starts at zero alpha so its upper edge is invisible, and thickens to 0.45 at the
  // base, which sets the castles back in the distance.
  c.FillBand(200, h, {{0.0f, Color::Hex(0x5a5a90, 0.0f)}, {1.0f, Color::Hex(0x5a5a90, 0.45f)}});
  c.Blur(1.2f);
  return {c.Finish(), kSoftPixelsPerUnit, {0.5f, 0.0f}};
}

// A hanging banner: red cloth with a gold border and a swallow-tailed end.
void Banner(Painter& p, glm::vec2 top, float width, float length) {
  // The lower corners hang to the full length while the middle point stops at 82 percent, which
  // cuts the swallow tail. At a length of 150 the notch is at 123.
  std::vector<glm::vec2> cloth{{top.x - width * 0.5f, top.y}, {top.x + width * 0.5f, top.y},
                               {top.x + width * 0.5f, top.y + length}, {top.x, top.y + length * 0.82f},
                               {top.x - width * 0.5f, top.y + length}};
  p.FillPolygon(cloth, Paint::Solid(Color::Hex(0xc89a3a)));
  // The red cloth is narrower and shorter than the gold one beneath, so the gold left showing is
  // the border: 5.6 pixels a side at a width of 56. Both share the top edge, which the rod covers
  // at the end.
  std::vector<glm::vec2> inner{{top.x - width * 0.4f, top.y}, {top.x + width * 0.4f, top.y},
                               {top.x + width * 0.4f, top.y + length * 0.93f}, {top.x, top.y + length * 0.74f},
                               {top.x - width * 0.4f, top.y + length * 0.93f}};
  p.FillPolygon(inner, Paint::Linear({top.x - width * 0.4f, 0}, {top.x + width * 0.4f, 0},
                                     {{0.0f, Color::Hex(0x6e1418)}, {0.5f, Color::Hex(0xa8242a)}, {1.0f, Color::Hex(0x5a1014)}}));
  p.FillCircle({top.x, top.y + length * 0.35f}, width * 0.18f, Paint::Solid(Color::Hex(0xd8aa48)));
  p.FillRect({top.x - width * 0.6f, top.y - 4}, {top.x + width * 0.6f, top.y + 2}, Paint::Solid(Color::Hex(0x3a2a20)));
}

LayerArt PaintCastleWall() {
  StripCanvas c(kSharpWidth, 448);
  const float h = 448;
  const float wallTop = 150;
  const engine::ValueNoise grain = TileableNoise(171, 8.0f, 4, kSharpWidth);
  const Paint stone = Paint::Linear({0, wallTop}, {0, h}, {{0.0f, Color::Hex(0x4a4a78)}, {1.0f, Color::Hex(0x2e2e52)}})
                          .ModulateBrightness(grain, 0.12f);
  // The fill runs 40 pixels past both ends, so no edge of the wall falls at the seam.
  c.painter().FillRect({-40, wallTop}, {float(kSharpWidth + 40), h}, stone);
  // Crenellations along the top, a merlon every 64 pixels so the row meets itself at the seam.
  for (float x = -45; x < kSharpWidth + 64; x += 64)
    c.painter().FillRect({x, wallTop - 30}, {x + 38, wallTop}, stone);
  // Courses of stone: faint mortar lines.
  for (float y = wallTop + 24; y < h; y += 24)
    c.painter().FillRect({-40, y}, {float(kSharpWidth + 40), y + 2}, Paint::Solid(Color::Hex(0x1c1c34, 0.45f)));
  // Towers are painted after the mortar lines, so their faces cover the courses. The half step in
  // x leaves half a gap at each end of the strip, which makes a whole gap across the seam.
  for (int i = 0; i < 4; ++i) {
    const float x = (float(i) + 0.5f) * kSharpWidth / 4.0f;
    Tower(c, x, h, 150, h - 40, true, stone, Color::Hex(0x2a2448));
    // Every other banner hangs on its tower's face: between those towers stand the colonnade's
    // torch pillars, which would hide a banner hung there.
    const bool onTower = i % 2 == 0;
    c.Wrapped([&](float dx) {
      LitWindow(c.painter(), {x + dx, 170}, 26, 56, 14);
      if (onTower)
        Banner(c.painter(), {x + dx, 200}, 56, 150);
      else
        Banner(c.painter(), {x + dx + 256, wallTop + 10}, 56, 150);
    });
  }
  // Two small windows for each tower's pitch; the 20 pixel shift keeps them from sitting
  // symmetrically about the towers.
  for (int i = 0; i < 8; ++i) {
    const float x = (float(i) + 0.5f) * kSharpWidth / 8.0f + 20.0f;
    c.Wrapped([&](float dx) { LitWindow(c.painter(), {x + dx, 250}, 18, 40, 10); });
  }
  return {c.Finish(), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

// Pillars every 16 world units (torches hang on them) joined by a low balustrade.
LayerArt PaintColonnade() {
  StripCanvas c(kSharpWidth, 256);
  const float h = 256;
  const engine::ValueNoise grain = TileableNoise(181, 6.0f, 4, kSharpWidth);
  const Paint stone = Paint::Linear({0, 0}, {0, h}, {{0.0f, Color::Hex(0x5a5470)}, {1.0f, Color::Hex(0x2a2638)}})
                          .ModulateBrightness(grain, 0.15f);
  c.painter().FillRect({-40, 150}, {float(kSharpWidth + 40), 166}, stone);
  // Balusters are 16 pixels wide with 16 pixel gaps. The pattern continues across the seam only
  // while the strip's width is a multiple of 32. The bottom rail is painted afterwards and hides
  // their rounded feet.
  for (float x = -40; x < kSharpWidth + 40; x += 32)
    c.painter().FillRoundedRect({x, 166}, {x + 16, h}, 6, stone);
  c.painter().FillRect({-40, 236}, {float(kSharpWidth + 40), h}, stone);
  for (int i = 0; i < 2; ++i) {
    // These positions are tied to TorchFixture's spots. With the pivot at the middle of a 32 unit
    // strip, the quarter points lie at -8 and 8 world units, and the neighbouring copies add -24
    // and 24. Move the pillars and the torches must move too.
    const float x = (0.25f + 0.5f * float(i)) * kSharpWidth;
    c.painter().FillRect({x - 40, 0}, {x + 40, h}, stone);
    c.painter().FillRect({x - 52, 0}, {x + 52, 14}, stone);
    c.painter().FillRect({x - 52, h - 18}, {x + 52, h}, stone);
  }
  return {c.Finish(), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

LayerArt PaintFlagstones() {
  StripCanvas c(kSharpWidth, kGroundHeight);
  const float top = kGroundLipPixels;
  const float h = kGroundHeight;
  const engine::ValueNoise grain = TileableNoise(191, 8.0f, 5, kSharpWidth);
  c.FillBand(top, h, {{0.0f, Color::Hex(0x6a6478)}, {0.1f, Color::Hex(0x4a4458)}, {1.0f, Color::Hex(0x1a1724)}});
  c.painter().FillRect({-40, top}, {float(kSharpWidth + 40), h},
                       Paint::Solid(Color::Hex(0x8a8098, 0.3f)).ModulateAlpha(grain, 1.0f));
  // Rows of slabs, each row offset by half a slab; 128 pixels divides the strip.
  int row = 0;
  for (float y = top + 10; y < h; y += 44, ++row) {
    c.painter().FillRect({-40, y}, {float(kSharpWidth + 40), y + 3}, Paint::Solid(Color::Hex(0x141220, 0.8f)));
    // Even rows start at -88 and odd rows at -24, half a slab further on, so the upright joints
    // are staggered from row to row.
    for (float x = (row % 2) * 64.0f - 88.0f; x < kSharpWidth + 128; x += 128)
      c.painter().FillRect({x, y}, {x + 3, y + 44}, Paint::Solid(Color::Hex(0x141220, 0.8f)));
  }
  // The pale edge goes on last, over the slabs and grain, to mark the walking surface.
  c.painter().FillRect({-40, top}, {float(kSharpWidth + 40), top + 4}, Paint::Solid(Color::Hex(0x8e86a0)));
  return {c.Finish(), kSharpPixelsPerUnit, GroundPivot()};
}

// A torch is a separate sprite, not part of a strip, so it needs no wrapping. The layers run from
// the halo through flame and core to the holder, whose cup starts at y 76 and hides the flame's
// lower tip at 78.
LayerArt PaintTorch() {
  Image image(96, 192);
  Painter p(image);
  engine::Path flame;
  flame.AddEllipse({48, 52}, {14, 26});
  p.Glow(flame, Color::Hex(0xff8a2a, 0.9f), 14, 1.4f);
  // The gradient is centred at y 66, below the flame's middle at 54, so the flame is hottest near
  // the cup and deep orange at its tip.
  p.FillEllipse({48, 54}, {13, 24}, 0.0f, Paint::Radial({48, 66}, 30, {{0.0f, Color::Hex(0xfff0b0)}, {0.5f, Color::Hex(0xffb040)},
                                                                       {1.0f, Color::Hex(0xe05010)}}));
  p.FillEllipse({48, 62}, {6, 12}, 0.0f, Paint::Solid(Color::Hex(0xfffbe0)));
  p.FillRoundedRect({38, 76}, {58, 90}, 4, Paint::Solid(Color::Hex(0x3a2a1e)));
  p.FillCapsule({48, 90}, {48, 150}, 5, Paint::Solid(Color::Hex(0x4a3422)));
  p.FillRoundedRect({34, 140}, {62, 152}, 3, Paint::Solid(Color::Hex(0x2a2a30)));
  return {std::move(image), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

FixtureArt TorchFixture() {
  FixtureArt torch;
  torch.name = "Torch";
  torch.art = PaintTorch();
  // One torch for each colonnade pillar near the start of the view, 16 units apart. AddFixtures
  // adds the view's x and hangs them on the near layer, so they move with the pillars.
  torch.spots = {{-24.0f, -1.6f}, {-8.0f, -1.6f}, {8.0f, -1.6f}, {24.0f, -1.6f}};
  // Measured from the sprite's bottom pivot and meant to meet the painted flame, whose glow is
  // centred 140 pixels above that pivot. Change it together with PaintTorch.
  torch.lightOffset = {0.0f, 2.2f};
  torch.lightColor = {1.0f, 0.62f, 0.28f};
  torch.intensity = 2.6f;
  torch.radius = 7.0f;
  torch.flicker = 0.22f;
  return torch;
}

}  // namespace

ArenaArt PaintCastle() {
  // The order gives each painter its layer: sky, sky strip, far, mid, near, ground, fixture. The
  // five middle painters have the same signature, so the compiler will not notice two that are
  // swapped.
  ArenaArt art = PaintLayers({PaintNightSky, PaintNightClouds, PaintFarCastle, PaintCastleWall, PaintColonnade,
                              PaintFlagstones, TorchFixture});
  // Setting this makes the scenery create a lit material for the wall, colonnade and floor. An
  // ambient of 1 would keep the painted colours; these values darken them towards blue, leaving
  // the torches to bring back the warmth.
  art.litAmbient = glm::vec3(0.42f, 0.44f, 0.62f);
  return art;
}

}  // namespace arena_art
