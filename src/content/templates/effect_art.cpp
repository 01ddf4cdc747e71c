/*
 * Paints the small pictures for effects and pickups in code: dots, sparks, smoke, blood, a blade
 * glow, a bar and a coin. Each function creates an image, draws on it from back to front through a
 * Painter and returns it. Sizes are mostly fractions of the image's half size, so those pictures
 * scale with the size asked for; the blood stain alone has a fixed canvas. All randomness comes
 * from fixed seeds or the variant number, so the same arguments give the same picture.
 */
#include "content/templates/effect_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/paint/blur.h"
#include "engine/paint/painter.h"

namespace content::templates {
namespace {

using engine::Color;
using engine::Image;
using engine::Paint;
using engine::Painter;

constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// White with no alpha, not transparent black, so a gradient that fades to it stays white and does
// not turn grey on the way.
const Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// A closed blob around a centre whose radius wobbles with a few seeded harmonics.
std::vector<glm::vec2> Blob(glm::vec2 centre, glm::vec2 radii, unsigned seed, float wobble, int points = 64) {
  std::vector<float> phase(4), amount(4);
  unsigned s = seed * 2654435761u + 1013904223u;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    // Takes 16 bits from the middle of the state and maps them to 0 to 1, both ends included.
    return float((s >> 8) & 0xFFFF) / 65535.0f;
  };
  for (int k = 0; k < 4; ++k) {
    phase[std::size_t(k)] = next() * 2.0f * kPi;
    amount[std::size_t(k)] = wobble * (0.4f + 0.6f * next()) / float(k + 1);
  }
  std::vector<glm::vec2> out;
  for (int i = 0; i < points; ++i) {
    // The last point stops one step short of the full turn, at 354.375 degrees for 64 points, so
    // the first is not repeated.
    const float a = 2.0f * kPi * float(i) / float(points);
    float r = 1.0f;
    // The waves run 2 to 5 whole times round the blob, so the radius meets itself where the
    // outline closes.
    for (int k = 0; k < 4; ++k) r += amount[std::size_t(k)] * std::sin(float(k + 2) * a + phase[std::size_t(k)]);
    out.push_back(centre + glm::vec2(std::cos(a) * radii.x, std::sin(a) * radii.y) * r);
  }
  return out;
}

}  // namespace

Image PaintSoftDot(int size) {
  Image image(size, size);
  Painter painter(image);
  const float h = 0.5f * float(size);
  // The circle and its gradient end at the same radius, one pixel inside the image, so the dot
  // fades out with no hard edge: a size of 32 gives a radius of 15.
  painter.FillCircle({h, h}, h - 1.0f,
                     Paint::Radial({h, h}, h - 1.0f,
                                   {{0.0f, kWhite}, {0.35f, kWhite.WithAlpha(0.7f)}, {1.0f, kClear}}));
  return image;
}

Image PaintSpark(int size) {
  Image image(size, size);
  Painter painter(image);
  const float h = 0.5f * float(size);
  painter.FillCircle({h, h}, h * 0.9f, Paint::Radial({h, h}, h * 0.9f, {{0.0f, kWhite.WithAlpha(0.5f)}, {1.0f, kClear}}));
  // Draws one thin diamond twice, the second time turned by 90 degrees, to make a four-pointed
  // star. Save and Restore keep the moves from adding up and put the origin back for the core
  // painted last.
  for (int arm = 0; arm < 2; ++arm) {
    painter.Save();
    painter.Translate({h, h});
    painter.Rotate(float(arm) * kPi * 0.5f);
    const std::vector<glm::vec2> flare = {{-h * 0.95f, 0.0f}, {0.0f, -h * 0.09f}, {h * 0.95f, 0.0f}, {0.0f, h * 0.09f}};
    painter.FillPolygon(flare, kWhite.WithAlpha(0.85f));
    painter.Restore();
  }
  painter.FillCircle({h, h}, h * 0.22f, kWhite);
  return image;
}

Image PaintSmokePuff(int size) {
  Image image(size, size);
  Painter painter(image);
  const float h = 0.5f * float(size);
  engine::NoiseSettings settings;
  settings.seed = 7;
  settings.cellSize = float(size) / 5.0f;
  const engine::ValueNoise noise(settings);
  Paint paint = Paint::Radial({h, h}, h * 0.8f, {{0.0f, kWhite.WithAlpha(0.9f)}, {0.6f, kWhite.WithAlpha(0.5f)}, {1.0f, kClear}});
  // The noise has to go into the paint before the fill, since it thins the alpha unevenly as the
  // blob is painted.
  paint.ModulateAlpha(noise, 0.6f);
  const std::vector<glm::vec2> blob = Blob({h, h}, {h * 0.78f, h * 0.74f}, 3, 0.18f);
  painter.FillPolygon(blob, paint);
  // Runs last, over the finished picture, to soften the blob's outline too. The amount follows the
  // size: 2 for a puff of 56 pixels.
  engine::GaussianBlur(image, float(size) / 28.0f);
  return image;
}

Image PaintBloodDrop(int size) {
  Image image(size, size);
  Painter painter(image);
  const float h = 0.5f * float(size);
  painter.FillCircle({h, h}, h * 0.92f,
                     Paint::Radial({h, h}, h * 0.92f, {{0.0f, kWhite}, {0.6f, kWhite}, {1.0f, kClear}}));
  // The highlight sits up and to the left and reaches about 0.52 of h from the centre, within the
  // 0.6 where the drop is still fully opaque.
  painter.FillCircle({h * 0.78f, h * 0.72f}, h * 0.16f, Color{1.0f, 0.85f, 0.85f, 0.6f});
  return image;
}

Image PaintBladeGlow(int width, int height) {
  Image image(width, height);
  Painter painter(image);
  const float w = float(width), hgt = float(height);
  engine::Path halo;
  // The margins depend on the width alone, so a longer glow keeps the same ends. For a width of 40
  // the capsule has a radius of 5.6 and starts 6.4 pixels from the top; the height must exceed 0.6
  // of the width for it to have any length.
  halo.AddCapsule({0.5f * w, 0.3f * w}, {0.5f * w, hgt - 0.3f * w}, 0.14f * w);
  painter.Glow(halo, kWhite, 0.13f * w, 1.3f);
  return image;
}

Image PaintRoundedBar(int width, int height) {
  Image image(width, height);
  Painter painter(image);
  // A corner radius of half the height makes the ends half circles, as long as the bar is at least
  // as wide as it is high.
  painter.FillRoundedRect({0.0f, 0.0f}, {float(width), float(height)}, 0.5f * float(height), Color::Hex(0xffffff));
  return image;
}

Image PaintCoin(int size) {
  Image image(size, size);
  Painter painter(image);
  const float h = 0.5f * float(size);
  const glm::vec2 c{h, h};
  engine::Path disc;
  disc.AddCircle(c, h * 0.86f);
  // Everything from here on is painted over the glow in shrinking discs, so the order matters: at
  // a size of 100 the radii are 43 for the dark rim, 40 for the face, 31 for the groove and 28.5
  // for the inner face.
  painter.Glow(disc, Color::Hex(0xffd24a, 0.55f), h * 0.1f, 1.0f);
  painter.FillCircle(c, h * 0.86f, Color::Hex(0x8a5a0c));
  painter.FillCircle(c, h * 0.8f, Paint::Linear({0, c.y - h}, {0, c.y + h},
                                               {{0.0f, Color::Hex(0xfff0a0)}, {0.5f, Color::Hex(0xf2b52a)}, {1.0f, Color::Hex(0xb87414)}}));
  painter.FillCircle(c, h * 0.62f, Color::Hex(0xc98a1a));
  painter.FillCircle(c, h * 0.57f, Paint::Linear({0, c.y - h}, {0, c.y + h},
                                                {{0.0f, Color::Hex(0xffe27a)}, {1.0f, Color::Hex(0xd8961e)}}));
  // A crown: three points over a band.
  const float s = h * 0.34f;
  const std::vector<glm::vec2> crown = {{c.x - s, c.y + s * 0.55f}, {c.x - s, c.y - s * 0.35f}, {c.x - s * 0.5f, c.y + s * 0.1f},
                                        {c.x, c.y - s * 0.7f},      {c.x + s * 0.5f, c.y + s * 0.1f}, {c.x + s, c.y - s * 0.35f},
                                        {c.x + s, c.y + s * 0.55f}};
  painter.FillPolygon(crown, Color::Hex(0xa56a10));
  painter.Save();
  // The light crown is shifted up and left over the dark one, 1.5 pixels at a size of 100, which
  // leaves a dark edge at the lower right as relief.
  painter.Translate({-h * 0.03f, -h * 0.03f});
  painter.FillPolygon(crown, Color::Hex(0xfff2b0, 0.85f));
  painter.Restore();
  // The shine across the upper left.
  painter.FillEllipse({c.x - h * 0.3f, c.y - h * 0.42f}, {h * 0.26f, h * 0.09f}, -0.6f, kWhite.WithAlpha(0.55f));
  return image;
}

Image PaintBloodStain(int variant) {
  const int width = 256, height = 96;
  Image image(width, height);
  Painter painter(image);
  const unsigned seed = unsigned(variant) * 17u + 5u;
  const Color dark = Color::Hex(0x4a0508, 0.92f);
  const Color mid = Color::Hex(0x6e0a0e, 0.95f);
  // Odd variants get a wider pool, 80 instead of 70. Even at the largest wobble it reaches about
  // 117 pixels from the centre and stays inside the canvas.
  painter.FillPolygon(Blob({128.0f, 50.0f}, {70.0f + 10.0f * float(variant % 2), 22.0f}, seed, 0.22f), dark);
  painter.FillPolygon(Blob({122.0f, 48.0f}, {48.0f, 14.0f}, seed + 1u, 0.25f), mid);
  // Droplets flung around the pool.
  unsigned s = seed * 747796405u + 2891336453u;
  const auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return float((s >> 8) & 0xFFFF) / 65535.0f;
  };
  for (int i = 0; i < 9; ++i) {
    const float side = next() < 0.5f ? -1.0f : 1.0f;
    // Droplets land 70 to 115 pixels to either side, so with a radius of up to 8 they span at most
    // 5 to 251 of the 256 pixels.
    const float x = 128.0f + side * (70.0f + 45.0f * next());
    const float y = 50.0f + (next() - 0.5f) * 40.0f;
    // Values in braces are evaluated from left to right, so the two draws keep their order and a
    // variant looks the same with every compiler.
    painter.FillEllipse({x, y}, {3.0f + 5.0f * next(), 2.0f + 3.0f * next()}, 0.0f, dark);
  }
  painter.FillEllipse({110.0f, 42.0f}, {18.0f, 3.0f}, -0.05f, Color::Hex(0xc23a3a, 0.45f));
  return image;
}

}  // namespace content::templates
