// The forest at dusk: a teal sky warming to a low sun, lit clouds, tree lines fading into mist
// with distance, dark ferns close by and a grassy earth floor.

#include <cmath>

#include "content/arenas/arena_art.h"

namespace arena_art {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

namespace {

// Paints back to front: gradient, sun, stars, then cloud streaks. Image y grows downward here, so
// gradient stop 0 is the top of the sky and 1 the bottom edge.
Image PaintForestSky() {
  Image image(kSkyWidth, kSkyHeight);
  Painter p(image);
  const float w = kSkyWidth;
  const float h = kSkyHeight;
  FillVertical(p, {0, 0}, {w, h},
               {{0.0f, Color::Hex(0x0b1c2a)}, {0.25f, Color::Hex(0x1c4450)}, {0.42f, Color::Hex(0x4f7468)},
                {0.55f, Color::Hex(0xc98a55)}, {0.68f, Color::Hex(0xf0b872)}, {1.0f, Color::Hex(0xe09a60)}});
  // The sun's height of 0.55 matches the gradient stop where the sky turns orange, so moving one
  // means moving the other.
  const glm::vec2 sun{w * 0.62f, h * 0.55f};
  // The wide halo goes down first and the small disc on top of it. Both fade to zero alpha at
  // their own radius, so neither leaves a hard edge.
  p.FillCircle(sun, 300, Paint::Radial(sun, 300, {{0.0f, Color::Hex(0xffd79a, 0.55f)}, {0.4f, Color::Hex(0xf2a060, 0.22f)},
                                                   {1.0f, Color::Hex(0xf2a060, 0.0f)}}));
  p.FillCircle(sun, 34, Paint::Radial(sun, 34, {{0.0f, Color::Hex(0xfff4d8)}, {0.8f, Color::Hex(0xffe0a0)},
                                                 {1.0f, Color::Hex(0xffd080, 0.0f)}}));
  // The seed is a constant, so painting the sky again puts the stars in the same places.
  Scatter stars(11);
  for (int i = 0; i < 70; ++i) {
    const glm::vec2 at{stars.Range(0, w), stars.Range(0, h * 0.35f)};
    // Stars dim toward the horizon. They reach down to 0.35h while the fade would end at 0.4h, so
    // the factor runs from 1 to 0.125 and can't turn negative.
    SoftDot(p, at, stars.Range(1.0f, 2.4f), Color::Hex(0xdff2ff, stars.Range(0.25f, 0.8f) * (1.0f - at.y / (h * 0.4f))));
  }
  // Faint streaks of high cloud across the warm band.
  const engine::ValueNoise streaks(engine::NoiseSettings{5, 90.0f, 4, 0.55f, 2.0f, 0, 0});
  // The band has zero alpha at its upper and lower edges and peaks at 60% of its depth, which is
  // 0.48h, just above the sun's centre. The noise then breaks it into streaks.
  p.FillRect({0, h * 0.3f}, {w, h * 0.6f},
             Paint::Linear({0, h * 0.3f}, {0, h * 0.6f}, {{0.0f, Color::Hex(0xe9a877, 0.0f)}, {0.6f, Color::Hex(0xe9a877, 0.3f)},
                                                         {1.0f, Color::Hex(0xe9a877, 0.0f)}})
                 .ModulateAlpha(streaks, 0.95f));
  return image;
}

LayerArt PaintClouds() {
  StripCanvas c(kSoftWidth, 192);
  Scatter s(21);
  const engine::ValueNoise puff = TileableNoise(22, 40.0f, 4, kSoftWidth);
  for (int i = 0; i < 9; ++i) {
    // The random values are drawn before Wrapped, so the lambda paints the same cloud whatever dx
    // it is given. Drawing them inside would give each copy a different shape.
    const float x = s.Range(0, float(kSoftWidth));
    const float y = s.Range(70, 130);
    const float rx = s.Range(110, 230);
    const float ry = s.Range(18, 34);
    c.Wrapped([&](float dx) {
      // The gradient is placed in canvas coordinates around this cloud, dark on top and orange
      // underneath, as if lit by the low sun. With y 100 and ry 20 it runs from 80 to 120.
      c.painter().FillEllipse({x + dx, y}, {rx, ry}, 0.0f,
                              Paint::Linear({0, y - ry}, {0, y + ry}, {{0.0f, Color::Hex(0x5d5f6c, 0.7f)},
                                                                       {0.7f, Color::Hex(0x8d6f6c, 0.75f)},
                                                                       {1.0f, Color::Hex(0xf0a76a, 0.85f)}})
                                  .ModulateAlpha(puff, 0.7f));
      // A smaller, flat grey puff sits up and to the right, making the outline less regular. Its
      // top is at y - 1.4 * ry, at the highest 70 - 47.6 = 22.4, which still leaves room for the
      // blur.
      c.painter().FillEllipse({x + dx + rx * 0.3f, y - ry * 0.6f}, {rx * 0.5f, ry * 0.8f}, 0.0f,
                              Paint::Solid(Color::Hex(0x6a6470, 0.55f)).ModulateAlpha(puff, 0.6f));
    });
  }
  c.Blur(3.0f);
  return {c.Finish(), kSoftPixelsPerUnit, {0.5f, 0.5f}};
}

// A fir seen from afar: a trunk and stacked, drooping tiers narrowing to a point.
std::vector<glm::vec2> Fir(float x, float baseY, float height, float width, Scatter& s) {
  // The two sides are collected separately, both from the bottom up, and joined into one closed
  // outline at the end.
  std::vector<glm::vec2> left;
  std::vector<glm::vec2> right;
  const int tiers = 6;
  for (int t = 0; t < tiers; ++t) {
    const float f = float(t) / float(tiers);
    // The tiers start at 12% of the height and the last one, with f = 5/6, sits at about 85%,
    // leaving room for the tip.
    const float y = baseY - height * (0.12f + 0.88f * f);
    // One random draw serves both sides, so the tree is symmetric. As f stays below 1, even the
    // top tier keeps some width.
    const float half = width * 0.5f * (1.0f - f) * s.Range(0.85f, 1.1f);
    const float inset = half * 0.45f;
    left.push_back({x - half, y});
    // The notch rises 0.09 of the height while tiers are 0.88 / 6, about 0.147, apart. It thus
    // stays below the next tier and the outline doesn't fold back on itself.
    left.push_back({x - inset, y - height * 0.09f});
    right.push_back({x + half, y});
    right.push_back({x + inset, y - height * 0.09f});
  }
  std::vector<glm::vec2> outline{{x - width * 0.04f, baseY}};
  outline.insert(outline.end(), left.begin(), left.end());
  outline.push_back({x, baseY - height});
  // The right side is added in reverse, so the outline climbs the left, passes the tip and comes
  // down the right. In the original order the polygon would cross itself.
  outline.insert(outline.end(), right.rbegin(), right.rend());
  outline.push_back({x + width * 0.04f, baseY});
  return outline;
}

void TreeLine(StripCanvas& c, std::uint32_t seed, int count, float baseY, float minHeight, float maxHeight,
              const Paint& paint) {
  Scatter s(seed);
  for (int i = 0; i < count; ++i) {
    // Each tree gets its own slot of width / count and moves within the first 0.8 of it.
    // Neighbours stay at least 0.2 of a slot apart, so the line has neither large gaps nor stacked
    // trunks.
    const float x = (float(i) + s.Range(0.0f, 0.8f)) * float(c.width()) / float(count);
    const float height = s.Range(minHeight, maxHeight);
    const float width = height * s.Range(0.32f, 0.42f);
    const float base = baseY + s.Range(-6.0f, 6.0f);
    // The tree is built once and copies of it are shifted. Calling Fir inside the lambda would
    // draw new random tiers, and the copies would no longer match.
    const auto tree = Fir(x, base, height, width, s);
    c.Wrapped([&](float dx) {
      std::vector<glm::vec2> moved = tree;
      for (glm::vec2& q : moved) q.x += dx;
      c.painter().FillPolygon(moved, paint);
    });
  }
}

LayerArt PaintFarForest() {
  StripCanvas c(kSoftWidth, 384);
  const float h = 384;
  const engine::ValueNoise hills = TileableNoise(31, 260.0f, 3, kSoftWidth);
  c.painter().FillPolygon(Ridge(hills, kSoftWidth, 210, 70, h), Paint::Solid(Color::Hex(0x5d7f72)));
  TreeLine(c, 32, 70, 250, 70, 140, Paint::Solid(Color::Hex(0x4d7266)));
  // The mist goes over the trees and thickens downward. Tips lie between 104 and 186, above its
  // start at 200, so they stay crisp while the feet dissolve.
  c.FillBand(200, h, {{0.0f, Color::Hex(0xa9b89a, 0.0f)}, {0.5f, Color::Hex(0xa9b89a, 0.55f)},
                      {1.0f, Color::Hex(0xc0c4a0, 0.8f)}});
  c.Blur(1.6f);
  return {c.Finish(), kSoftPixelsPerUnit, {0.5f, 0.0f}};
}

LayerArt PaintMidForest() {
  StripCanvas c(kSharpWidth, 448);
  const float h = 448;
  const engine::ValueNoise bark = TileableNoise(41, 6.0f, 3, kSharpWidth);
  TreeLine(c, 42, 34, 300, 170, 280,
           Paint::Linear({0, 60}, {0, 330}, {{0.0f, Color::Hex(0x2f5449)}, {1.0f, Color::Hex(0x1f3b36)}})
               .ModulateBrightness(bark, 0.12f));
  const engine::ValueNoise ground = TileableNoise(43, 120.0f, 3, kSharpWidth);
  // Painted after the trees, so the ground hides the trunk feet where it overlaps them.
  c.painter().FillPolygon(Ridge(ground, kSharpWidth, 290, 30, h), Paint::Solid(Color::Hex(0x24413a)));
  const engine::ValueNoise mist = TileableNoise(44, 160.0f, 4, kSharpWidth);
  c.FillBand(200, h, {{0.0f, Color::Hex(0x8fa894, 0.0f)}, {0.5f, Color::Hex(0x8fa894, 0.35f)},
                      {1.0f, Color::Hex(0x9fb29a, 0.55f)}});
  // A second, patchy veil over the even one above. It peaks at 60% of the way from 180 to 448,
  // about y 341, and runs 40 pixels past both sides so that the edges are covered too.
  c.painter().FillRect({-40, 180}, {float(kSharpWidth + 40), h},
                       Paint::Linear({0, 180}, {0, h}, {{0.0f, Color::Hex(0xb8c6aa, 0.0f)}, {0.6f, Color::Hex(0xb8c6aa, 0.35f)},
                                                       {1.0f, Color::Hex(0xb8c6aa, 0.2f)}})
                           .ModulateAlpha(mist, 1.0f));
  return {c.Finish(), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

LayerArt PaintNearForest() {
  StripCanvas c(kSharpWidth, 192);
  const float h = 192;
  const engine::ValueNoise bushes = TileableNoise(51, 90.0f, 4, kSharpWidth);
  const engine::ValueNoise leaves = TileableNoise(53, 5.0f, 3, kSharpWidth);
  c.painter().FillPolygon(Ridge(bushes, kSharpWidth, 150, 60, h), Paint::Solid(Color::Hex(0x4a6a48)));
  Scatter s(52);
  for (int i = 0; i < 140; ++i) {
    const float x = s.Range(0, float(kSharpWidth));
    // The same base and amplitude as in the Ridge call, so the leaf circles follow the polygon's
    // edge. Their centres lie 0.6 r below it, so a circle of radius 10 sticks out by 4 pixels.
    const float top = RidgeY(bushes, x, 150, 60);
    const float r = s.Range(8, 18);
    c.Wrapped([&](float dx) { c.painter().FillCircle({x + dx, top + r * 0.6f}, r, Paint::Solid(Color::Hex(0x4a6a48))); });
  }
  // The same mass a little lower and darker leaves a warm-lit rim along the top.
  c.painter().Save();
  c.painter().Translate({0.0f, 5.0f});
  const Paint body = Paint::Linear({0, 90}, {0, h}, {{0.0f, Color::Hex(0x2a4436)}, {1.0f, Color::Hex(0x17261f)}})
                         .ModulateBrightness(leaves, 0.15f);
  c.painter().FillPolygon(Ridge(bushes, kSharpWidth, 150, 60, h), body);
  // A new Scatter with the same seed replays the same positions and radii. Both loops must draw
  // the same values in the same order, or the dark circles no longer line up with the light ones
  // and the rim breaks.
  Scatter again(52);
  for (int i = 0; i < 140; ++i) {
    const float x = again.Range(0, float(kSharpWidth));
    const float top = RidgeY(bushes, x, 150, 60);
    const float r = again.Range(8, 18);
    c.Wrapped([&](float dx) { c.painter().FillCircle({x + dx, top + r * 0.6f}, r, body); });
  }
  c.painter().Restore();
  return {c.Finish(), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

LayerArt PaintForestGround() {
  StripCanvas c(kSharpWidth, kGroundHeight);
  const float top = kGroundLipPixels;
  const float h = kGroundHeight;
  const engine::ValueNoise soil = TileableNoise(61, 24.0f, 5, kSharpWidth);
  const engine::ValueNoise edge = TileableNoise(62, 50.0f, 3, kSharpWidth);
  c.FillBand(top, h, {{0.0f, Color::Hex(0x33281e)}, {0.3f, Color::Hex(0x221a14)}, {1.0f, Color::Hex(0x0c0a08)}});
  c.painter().FillRect({-40, top}, {float(kSharpWidth + 40), h},
                       Paint::Solid(Color::Hex(0x4a3a2a, 0.6f)).ModulateAlpha(soil, 1.0f));
  // The other ridges close at the canvas bottom; this one closes just above the lip, so the turf
  // hangs down from the lip with a ragged lower edge.
  c.painter().FillPolygon(Ridge(edge, kSharpWidth, top + 22, 12, top - 2),
                          Paint::Linear({0, top}, {0, top + 24}, {{0.0f, Color::Hex(0x4f7a3c)}, {1.0f, Color::Hex(0x2c4a28)}}));
  Scatter s(63);
  for (int i = 0; i < 40; ++i) {
    // With a half-height of at most 9, the stones stay at least 41 pixels below the lip and 11
    // above the bottom edge.
    const glm::vec2 at{s.Range(0, float(kSharpWidth)), s.Range(top + 50, h - 20)};
    const glm::vec2 r{s.Range(6, 16), s.Range(4, 9)};
    c.Wrapped([&](float dx) {
      c.painter().FillEllipse({at.x + dx, at.y}, r, 0.0f,
                              Paint::Linear({0, at.y - r.y}, {0, at.y + r.y}, {{0.0f, Color::Hex(0x5a4e44)}, {1.0f, Color::Hex(0x2a221c)}}));
    });
  }
  // The blades go on drawing from the stones' Scatter, so changing the number of stones or their
  // draws moves the grass as well.
  for (int i = 0; i < 420; ++i) {
    const float x = s.Range(0, float(kSharpWidth));
    const float len = s.Range(6, 16);
    const float lean = s.Range(-0.5f, 0.5f);
    c.Wrapped([&](float dx) {
      // Blades root 6 pixels below the lip, inside the turf, and end between level with the lip
      // and 10 pixels above it. The lean scales with length: 0.5 on a 10 pixel blade shifts the
      // tip by 5.
      c.painter().Stroke(std::vector<glm::vec2>{{x + dx, top + 6}, {x + dx + lean * len, top + 6 - len}},
                         engine::StrokeStyle{1.6f}, Paint::Solid(Color::Hex(0x5f8a45)));
    });
  }
  return {c.Finish(), kSharpPixelsPerUnit, GroundPivot()};
}

}  // namespace

ArenaArt PaintForest() {
  // The painters are handed over as functions, not as finished images, in order from the sky at
  // the back to the ground.
  return PaintLayers(
      {PaintForestSky, PaintClouds, PaintFarForest, PaintMidForest, PaintNearForest, PaintForestGround});
}

}  // namespace arena_art
