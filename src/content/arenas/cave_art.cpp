// The crystal cave: deep blue and violet rock, a ceiling of stalactites, rock columns fading into
// the dark, clusters of cyan crystals that glow, and a cracked stone floor.

#include <cmath>
#include <cstdint>

#include "content/arenas/arena_art.h"

namespace arena_art {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

namespace {

// A crystal cluster: a few tall faceted shards from one base, lighter on their left faces.
void Crystals(Painter& p, glm::vec2 base, float size, Scatter& s, bool glow) {
  const int shards = 4;
  for (int i = 0; i < shards; ++i) {
    // The lean is in radians, up to about 31 degrees either way from upright.
    const float angle = s.Range(-0.55f, 0.55f);
    const float len = size * s.Range(0.55f, 1.0f);
    const float w = size * s.Range(0.12f, 0.2f);
    // With y growing downward, an angle of 0 gives dir (0, -1), straight up, and side (1, 0), to
    // the right. Subtracting side therefore leads to the left edge, where the gradient below is
    // palest.
    const glm::vec2 dir{std::sin(angle), -std::cos(angle)};
    const glm::vec2 side{-dir.y, dir.x};
    const glm::vec2 tip = base + dir * len;
    const glm::vec2 shoulder = base + dir * (len * 0.78f);
    // The sides run parallel up to 78 percent of the length and then close to the tip. w is half
    // the shard's width.
    std::vector<glm::vec2> shard{base - side * w, shoulder - side * w, tip, shoulder + side * w, base + side * w};
    // Each halo is painted just before its own shard, so it also falls over the shards already
    // painted and separates them.
    if (glow) {
      engine::Path path;
      path.AddPolygon(shard);
      p.Glow(path, Color::Hex(0x39e6ff, 0.8f), size * 0.25f, 1.2f);
    }
    p.FillPolygon(shard, Paint::Linear(base - side * w, base + side * w,
                                       {{0.0f, Color::Hex(0xb8fbff)}, {0.45f, Color::Hex(0x4fd8f0)}, {1.0f, Color::Hex(0x1a7fa8)}}));
    // The left half of the shard, from its centre line to its left edge, gets a pale veil. The
    // step in brightness along the centre line reads as the ridge between two facets.
    std::vector<glm::vec2> face{base, shoulder, tip, shoulder - side * w, base - side * w};
    p.FillPolygon(face, Paint::Solid(Color::Hex(0xe8ffff, 0.35f)));
  }
}

Image PaintCaveBack() {
  Image image(kSkyWidth, kSkyHeight);
  Painter p(image);
  const float w = kSkyWidth;
  const float h = kSkyHeight;
  FillVertical(p, {0, 0}, {w, h},
               {{0.0f, Color::Hex(0x07060f)}, {0.4f, Color::Hex(0x191634)}, {0.72f, Color::Hex(0x2c2a5c)},
                {1.0f, Color::Hex(0x1a2344)}});
  const engine::ValueNoise rock(engine::NoiseSettings{71, 60.0f, 5, 0.55f, 2.0f, 0, 0});
  // The noise drives the alpha of the violet, so the rock's mottling lets the gradient behind show
  // through unevenly.
  p.FillRect({0, 0}, {w, h}, Paint::Solid(Color::Hex(0x3b3470, 0.5f)).ModulateAlpha(rock, 1.0f));
  // Light from a far opening of the cave and a glowing pool of crystals deep inside.
  const glm::vec2 shaft{w * 0.3f, h * 0.62f};
  // Both stops use the same hue and only the alpha falls, reaching zero at the circle's radius, so
  // the light fades out without a rim or a change of tint. The pool below works the same way.
  p.FillCircle(shaft, 260, Paint::Radial(shaft, 260, {{0.0f, Color::Hex(0x5fa8d8, 0.4f)}, {1.0f, Color::Hex(0x5fa8d8, 0.0f)}}));
  const glm::vec2 pool{w * 0.76f, h * 0.78f};
  p.FillCircle(pool, 200, Paint::Radial(pool, 200, {{0.0f, Color::Hex(0x38e0ff, 0.35f)}, {1.0f, Color::Hex(0x38e0ff, 0.0f)}}));
  // The motes are painted last, above both lights, and keep out of the top fifth of the picture.
  Scatter s(72);
  for (int i = 0; i < 50; ++i)
    SoftDot(p, {s.Range(0, w), s.Range(h * 0.2f, h)}, s.Range(1.2f, 3.0f), Color::Hex(0x8ff4ff, s.Range(0.2f, 0.7f)));
  return image;
}

LayerArt PaintCeiling() {
  StripCanvas c(kSoftWidth, 288);
  const engine::ValueNoise edge = TileableNoise(81, 90.0f, 4, kSoftWidth);
  // The last argument closes the ridge at y 0 instead of at the strip's bottom as the floor layers
  // do, so the rock fills the space above its edge and hangs down.
  std::vector<glm::vec2> top = Ridge(edge, kSoftWidth, 150, 90, 0);
  c.painter().FillPolygon(top, Paint::Linear({0, 0}, {0, 150}, {{0.0f, Color::Hex(0x0a0918)}, {1.0f, Color::Hex(0x241f48)}}));
  Scatter s(82);
  for (int i = 0; i < 46; ++i) {
    const float x = s.Range(0, float(kSoftWidth));
    // RidgeY must get the same noise, level and height as the Ridge call above to find the rock's
    // edge at x. Starting 6 pixels higher roots the stalactite inside the rock, so no gap opens.
    const float root = RidgeY(edge, x, 150, 90) - 6.0f;
    const float len = s.Range(40, 130);
    // Half the width at the root, taken as a share of the length so that long stalactites are also
    // thick: 12 to 20 pixels for one of 100.
    const float w = len * s.Range(0.12f, 0.2f);
    c.Wrapped([&](float dx) {
      std::vector<glm::vec2> drip{{x + dx - w, root}, {x + dx - w * 0.4f, root + len * 0.6f}, {x + dx, root + len},
                                  {x + dx + w * 0.35f, root + len * 0.55f}, {x + dx + w, root}};
      c.painter().FillPolygon(drip, Paint::Linear({x + dx - w, 0}, {x + dx + w, 0},
                                                  {{0.0f, Color::Hex(0x3a3470)}, {0.5f, Color::Hex(0x241f48)}, {1.0f, Color::Hex(0x15122c)}}));
    });
  }
  c.Blur(1.0f);
  Image image = c.Finish();
  // FadeTop works on the finished image, so it has to follow Finish. It softens the top 90 rows,
  // where the rock would otherwise end in a straight cut against the cave behind.
  FadeTop(image, 90);
  // This strip takes the sky strip's place, whose y positions the pivot. At 0.35 from the bottom,
  // about 101 of the 288 rows hang below that height and the rest rise above it.
  return {std::move(image), kSoftPixelsPerUnit, {0.5f, 0.35f}};
}

// A column of rock from floor to ceiling, pinched in the middle, with wavering sides.
void Column(StripCanvas& c, float x, float width, float height, float bottom, const Paint& paint, std::uint32_t seed) {
  // The noise is sampled along the column's height and not across the strip, so it needs no
  // tiling. The seed gives each column its own outline.
  const engine::ValueNoise wobble(engine::NoiseSettings{seed, 40.0f, 3, 0.5f, 2.0f, 0, 0});
  std::vector<glm::vec2> left;
  std::vector<glm::vec2> right;
  // Repeated additions of 0.04 can land slightly above 1, so the bound leaves a little room and
  // the sample at the top end is not lost.
  for (float t = 0.0f; t <= 1.0001f; t += 0.04f) {
    // The factor is smallest, 0.75, at 55 percent of the height. It grows to 0.75 + 0.6 * 1.21 =
    // 1.48 at the floor and 0.75 + 0.6 * 0.81 = 1.24 at the ceiling.
    const float pinch = 0.75f + 0.6f * std::pow(std::abs(t - 0.55f) * 2.0f, 2.0f);
    const float y = bottom - height * t;
    left.push_back({x - width * pinch * (0.8f + 0.5f * wobble.At({t * 400.0f, 0.0f})), y});
    // Sampling at 90 on the second axis, where the left side uses 0, makes the two sides waver
    // independently.
    right.push_back({x + width * pinch * (0.8f + 0.5f * wobble.At({t * 400.0f, 90.0f})), y});
  }
  std::vector<glm::vec2> outline = left;
  // The left side was collected from bottom to top, so the right side is appended in reverse.
  // Without that the outline would cross itself.
  outline.insert(outline.end(), right.rbegin(), right.rend());
  c.Wrapped([&](float dx) {
    std::vector<glm::vec2> moved = outline;
    for (glm::vec2& q : moved) q.x += dx;
    c.painter().FillPolygon(moved, paint);
  });
}

LayerArt PaintFarCave() {
  StripCanvas c(kSoftWidth, 384);
  const float h = 384;
  const engine::ValueNoise grain = TileableNoise(91, 12.0f, 4, kSoftWidth);
  Scatter s(92);
  // One column for each seventh of the strip. The shift of 0.1 to 0.7 keeps neighbouring centres
  // at least 0.4 of a slot apart, so the columns look random without piling up.
  for (int i = 0; i < 7; ++i)
    Column(c, (float(i) + s.Range(0.1f, 0.7f)) * kSoftWidth / 7.0f, s.Range(30, 55), h, h,
           Paint::Linear({0, 0}, {0, h}, {{0.0f, Color::Hex(0x24224a)}, {0.6f, Color::Hex(0x34336a)}, {1.0f, Color::Hex(0x2a2a58)}})
               .ModulateBrightness(grain, 0.12f),
           uint32_t(94 + i));
  const engine::ValueNoise mounds = TileableNoise(93, 140.0f, 3, kSoftWidth);
  // The mounds are painted after the columns and overlap their feet.
  c.painter().FillPolygon(Ridge(mounds, kSoftWidth, 260, 90, h), Paint::Solid(Color::Hex(0x2a2a58)).ModulateBrightness(grain, 0.15f));
  for (int i = 0; i < 12; ++i) {
    const float x = s.Range(0, float(kSoftWidth));
    // The same noise and numbers as the mounds' Ridge call, so each glow sits 8 pixels below the
    // mound's outline. Change the two together.
    const float y = RidgeY(mounds, x, 260, 90) + 8.0f;
    c.Wrapped([&](float dx) { SoftDot(c.painter(), {x + dx, y}, 26, Color::Hex(0x40d8ff, 0.35f)); });
  }
  c.FillBand(220, h, {{0.0f, Color::Hex(0x4a5a9a, 0.0f)}, {1.0f, Color::Hex(0x4a5a9a, 0.55f)}});
  c.Blur(1.5f);
  Image image = c.Finish();
  // The columns reach the strip's top row, so without the fade they would all stop at one hard
  // horizontal line.
  FadeTop(image, 140);
  return {std::move(image), kSoftPixelsPerUnit, {0.5f, 0.0f}};
}

LayerArt PaintMidCave() {
  StripCanvas c(kSharpWidth, 448);
  const float h = 448;
  const engine::ValueNoise grain = TileableNoise(101, 8.0f, 4, kSharpWidth);
  const engine::ValueNoise mounds = TileableNoise(102, 180.0f, 3, kSharpWidth);
  Scatter s(103);
  for (int i = 0; i < 9; ++i) {
    const float x = (float(i) + s.Range(0.1f, 0.8f)) * kSharpWidth / 9.0f;
    const float height = s.Range(140, 300);
    const float w = height * s.Range(0.14f, 0.22f);
    c.Wrapped([&](float dx) {
      std::vector<glm::vec2> mite{{x + dx - w, h - 60}, {x + dx - w * 0.35f, h - 60 - height * 0.6f}, {x + dx, h - 60 - height},
                                  {x + dx + w * 0.4f, h - 60 - height * 0.55f}, {x + dx + w, h - 60}};
      c.painter().FillPolygon(mite, Paint::Linear({x + dx - w, 0}, {x + dx + w, 0},
                                                  {{0.0f, Color::Hex(0x3e3a78)}, {1.0f, Color::Hex(0x1e1c40)}})
                                        .ModulateBrightness(grain, 0.2f));
    });
  }
  c.painter().FillPolygon(Ridge(mounds, kSharpWidth, 360, 60, h),
                          Paint::Linear({0, 300}, {0, h}, {{0.0f, Color::Hex(0x2c295a)}, {1.0f, Color::Hex(0x181633)}})
                              .ModulateBrightness(grain, 0.2f));
  for (int i = 0; i < 6; ++i) {
    const float x = (float(i) + s.Range(0.2f, 0.8f)) * kSharpWidth / 6.0f;
    // Taken from the same ridge as the mounds, 10 pixels under the outline, so the crystals grow
    // out of the rock and do not hover over it.
    const float y = RidgeY(mounds, x, 360, 60) + 10.0f;
    const float size = s.Range(40, 80);
    Scatter shardSeed(uint32_t(200 + i));
    c.Wrapped([&](float dx) {
      // Crystals draws from the Scatter it is given and so advances it. Each wrapped copy starts
      // from a fresh copy of the same state; sharing one would give the copies different shards,
      // and a cluster cut by the seam would not match itself.
      Scatter local = shardSeed;
      Crystals(c.painter(), {x + dx, y}, size, local, true);
    });
  }
  c.FillBand(300, h, {{0.0f, Color::Hex(0x5a6ab0, 0.0f)}, {1.0f, Color::Hex(0x5a6ab0, 0.3f)}});
  return {c.Finish(), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

// Boulders and rubble along the floor, each shaded from the crystals' side.
LayerArt PaintNearCave() {
  StripCanvas c(kSharpWidth, 192);
  const float h = 192;
  const engine::ValueNoise grain = TileableNoise(111, 6.0f, 4, kSharpWidth);
  Scatter s(112);
  for (int i = 0; i < 26; ++i) {
    const float x = (float(i) + s.Range(0.0f, 0.9f)) * kSharpWidth / 26.0f;
    const glm::vec2 r{s.Range(40, 110), s.Range(26, 70)};
    const float rot = s.Range(-0.25f, 0.25f);
    // The centre lies 45 percent of the vertical radius above the strip's bottom, so the boulder
    // looks sunk in the floor. With a radius of 60 the centre is at y 165, and whatever falls
    // below 192 is cut off.
    const glm::vec2 at{x, h - r.y * 0.45f};
    c.Wrapped([&](float dx) {
      const glm::vec2 centre{at.x + dx, at.y};
      // The lighter ellipse is a rim: the dark one that follows is shifted 3 right and 4 down,
      // leaving a thin bright crescent on the upper left.
      c.painter().FillEllipse(centre, r, rot, Paint::Solid(Color::Hex(0x48508e)));
      c.painter().FillEllipse(centre + glm::vec2(3.0f, 4.0f), r, rot,
                              Paint::Radial(centre + glm::vec2(-r.x * 0.35f, -r.y * 0.5f), r.x * 1.6f,
                                            {{0.0f, Color::Hex(0x3e3a70)}, {1.0f, Color::Hex(0x14122a)}})
                                  .ModulateBrightness(grain, 0.15f));
    });
  }
  // The last 24 rows darken to a solid tone, so the boulders share one base where they meet the
  // ground strip.
  c.FillBand(h - 24, h, {{0.0f, Color::Hex(0x100e22, 0.0f)}, {1.0f, Color::Hex(0x100e22)}});
  return {c.Finish(), kSharpPixelsPerUnit, {0.5f, 0.0f}};
}

LayerArt PaintCaveFloor() {
  StripCanvas c(kSharpWidth, kGroundHeight);
  const float top = kGroundLipPixels;
  const float h = kGroundHeight;
  const engine::ValueNoise grain = TileableNoise(121, 28.0f, 5, kSharpWidth);
  const engine::ValueNoise edge = TileableNoise(122, 60.0f, 3, kSharpWidth);
  // Unlike the castle's straight slabs, the floor's edge follows a low ridge set 8 pixels below
  // the shared lip height, which makes the rock look uneven.
  c.painter().FillPolygon(Ridge(edge, kSharpWidth, top + 8, 10, h),
                          Paint::Linear({0, top}, {0, h}, {{0.0f, Color::Hex(0x4a4680)}, {0.1f, Color::Hex(0x26234a)},
                                                           {1.0f, Color::Hex(0x09081a)}})
                              .ModulateBrightness(grain, 0.18f));
  Scatter s(123);
  for (int i = 0; i < 30; ++i) {
    const float x = s.Range(0, float(kSharpWidth));
    const float y = s.Range(top + 30, h - 30);
    std::vector<glm::vec2> crack{{x, y}};
    // Each point continues from the one before, always 8 to 26 pixels to the right, so a crack has
    // five points, spans 32 to 104 pixels and never doubles back.
    for (int k = 0; k < 4; ++k) crack.push_back(crack.back() + glm::vec2(s.Range(8, 26), s.Range(-10, 10)));
    c.Wrapped([&](float dx) {
      std::vector<glm::vec2> moved = crack;
      for (glm::vec2& q : moved) q.x += dx;
      c.painter().Stroke(moved, engine::StrokeStyle{2.0f}, Paint::Solid(Color::Hex(0x0a0916, 0.8f)));
    });
  }
  for (int i = 0; i < 80; ++i) {
    const glm::vec2 at{s.Range(0, float(kSharpWidth)), s.Range(top + 6, h * 0.6f)};
    c.Wrapped([&](float dx) { SoftDot(c.painter(), {at.x + dx, at.y}, s.Range(1.5f, 3.0f), Color::Hex(0x7ff0ff, 0.6f)); });
  }
  return {c.Finish(), kSharpPixelsPerUnit, GroundPivot()};
}

LayerArt PaintCrystalCluster() {
  Image image(320, 288);
  Painter p(image);
  Scatter s(131);
  // The base is at y 270 of 288, which leaves 18 rows beneath it for the halo. The pivot's 18 /
  // 288 is that same distance, so a spot places the crystals' base; move one and the other must
  // follow.
  Crystals(p, {160, 270}, 110, s, true);
  return {std::move(image), kSharpPixelsPerUnit, {0.5f, 18.0f / 288.0f}};
}

FixtureArt CrystalFixture() {
  FixtureArt crystal;
  crystal.name = "Crystal";
  crystal.art = PaintCrystalCluster();
  // The spots lie 0.1 below the walking surface at -3.0. The ground strip sorts in front of the
  // fixtures, so it hides the crystals' feet.
  crystal.spots = {{-13.0f, -3.1f}, {1.5f, -3.1f}, {14.0f, -3.1f}};
  crystal.lightOffset = {0.0f, 1.0f};
  crystal.lightColor = {0.3f, 0.9f, 1.0f};
  crystal.intensity = 1.1f;
  crystal.radius = 6.0f;
  crystal.flicker = 0.12f;
  return crystal;
}

}  // namespace

ArenaArt PaintCave() {
  // The ceiling takes the slot that holds clouds in the castle, so it gets that layer's depth and
  // height.
  ArenaArt art = PaintLayers({PaintCaveBack, PaintCeiling, PaintFarCave, PaintMidCave, PaintNearCave, PaintCaveFloor,
                              CrystalFixture});
  // Gives the mid, near and ground strips a lit material. The ambient is higher than the castle's,
  // so the cave depends less on its lights, which are weaker too: 1.1 against the torches' 2.6.
  art.litAmbient = glm::vec3(0.62f, 0.6f, 0.78f);
  return art;
}

}  // namespace arena_art
