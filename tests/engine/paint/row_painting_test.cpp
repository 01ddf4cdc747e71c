// The painter fills a row of pixels at a time: noise and paints are evaluated for many points at
// once, blends take shortcuts, blurs run several lines side by side. Each must give exactly what
// the one-at-a-time definitions give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/paint/blur.h"
#include "engine/paint/detail/rasterizer.h"
#include "engine/paint/image.h"
#include "engine/paint/paint.h"
#include "engine/paint/painter.h"
#include "engine/paint/value_noise.h"

namespace engine {
namespace {

std::uint8_t RoundedByte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

TEST(ToByte, RoundsLikeLroundRightAroundEveryHalfStep) {
  for (int k = 0; k < 256; ++k) {
    const float half = (float(k) + 0.5f) / 255.0f;
    for (float v : {half, std::nextafter(half, 0.0f), std::nextafter(half, 1.0f), float(k) / 255.0f}) {
      EXPECT_EQ(ToByte(v), RoundedByte(v)) << v;
    }
  }
  // And a sweep through every float between 0 and 1, a few thousand apart.
  for (std::uint32_t bits = 0; bits <= 0x3F800000u; bits += 4099) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    ASSERT_EQ(ToByte(v), RoundedByte(v)) << v;
  }
}

TEST(ToByte, HoldsValuesOutsideToTheEnds) {
  EXPECT_EQ(ToByte(-0.3f), 0);
  EXPECT_EQ(ToByte(-std::numeric_limits<float>::infinity()), 0);
  EXPECT_EQ(ToByte(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(ToByte(1.7f), 255);
  EXPECT_EQ(ToByte(std::numeric_limits<float>::infinity()), 255);
}

// Points the painter would ask for: a row of pixel centres, the same row through a rotation and
// scale, points that jump back and forth between cells, and a row running past the period on
// both sides.
std::vector<std::vector<glm::vec2>> PointSets() {
  std::vector<std::vector<glm::vec2>> sets(4);
  for (int x = -40; x < 600; ++x) sets[0].push_back({float(x) + 0.5f, 17.5f});
  const float c = std::cos(0.7f) * 1.7f;
  const float s = std::sin(0.7f) * 1.7f;
  for (int x = 0; x < 300; ++x) sets[1].push_back({c * float(x) - s * 3.5f + 11.0f, s * float(x) + c * 3.5f - 4.0f});
  for (int i = 0; i < 200; ++i) sets[2].push_back({float((i * 37) % 101) * 3.3f - 50.0f, float((i * 53) % 89) * 2.1f});
  for (int x = -700; x < 700; x += 3) sets[3].push_back({float(x) + 0.25f, -9.75f});
  return sets;
}

TEST(ValueNoise, ManyPointsAtOnceGiveTheValuesOfOneAtATime) {
  const NoiseSettings settings[] = {
      {7, 32.0f, 4, 0.5f, 2.0f, 0, 0},
      {8, 6.0f, 5, 0.55f, 2.0f, 0, 0},
      {9, 40.0f, 3, 0.5f, 2.0f, 13, 3},  // tiling, with points beyond the period
      {10, 0.7f, 1, 0.5f, 2.0f, 0, 0},
      {11, 90.0f, 16, 0.6f, 1.9f, 0, 0},
  };
  for (const NoiseSettings& setting : settings) {
    const ValueNoise noise(setting);
    for (const std::vector<glm::vec2>& points : PointSets()) {
      std::vector<float> values(points.size());
      noise.At(points, values.data());
      for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(values[i], noise.At(points[i])) << "seed " << setting.seed << " point " << i;
      }
    }
  }
}

std::vector<Paint> Paints() {
  const ValueNoise grain(NoiseSettings{3, 6.0f, 4, 0.5f, 2.0f, 0, 0});
  const ValueNoise mist(NoiseSettings{4, 60.0f, 3, 0.5f, 2.0f, 0, 0});
  const Color warm = Color::Hex(0xf0a76a, 0.8f);
  const Color dark = Color::Hex(0x24413a);
  return {
      Paint::Solid(warm),
      Paint::Solid(Color{29.0f / 510.0f, 0.5f, 0.2f, 0.7f}),  // red right on a rounding boundary
      Paint::Solid(dark).ModulateBrightness(grain, 0.2f).ModulateAlpha(mist, 0.7f).Opacity(0.9f),
      Paint::Linear({0, 10}, {0, 60}, {{0.0f, warm}, {0.6f, dark}, {1.0f, warm.WithAlpha(0.0f)}}),
      Paint::Linear({-5, 3}, {70, 40}, {{0.2f, dark}, {0.8f, warm}}).ModulateAlpha(mist, 1.0f),
      Paint::Radial({30, 20}, 45, {{0.0f, warm}, {0.35f, warm.WithAlpha(0.4f)}, {1.0f, dark.WithAlpha(0.0f)}}),
      Paint::Noise(grain, {{0.0f, dark}, {1.0f, warm}}).ModulateBrightness(mist, 0.1f),
  };
}

TEST(Paint, ManyPointsAtOnceGiveTheColoursOfOneAtATime) {
  for (const Paint& paint : Paints()) {
    for (const std::vector<glm::vec2>& points : PointSets()) {
      std::vector<Color> colors(points.size());
      paint.At(points, colors.data());
      for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_EQ(colors[i], paint.At(points[i])) << "kind " << int(paint.GetKind()) << " point " << i;
      }
    }
  }
}

// A background with transparent, translucent and opaque pixels, in runs and alone, so blends
// meet the same pixel many times over and also a new one at every step.
Image Background(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int run = (x / 7 + y / 3) % 4;
      const std::uint8_t alpha = run == 0 ? 0 : run == 1 ? 255 : run == 2 ? 128 : std::uint8_t((x * 29 + y * 7) % 256);
      image.Set(x, y, Rgba8{std::uint8_t(40 + run * 50), std::uint8_t((x * 13) % 256), 90, alpha});
    }
  }
  return image;
}

TEST(PainterFill, WholePixelsGetThePaintAtTheirCentreBlendedOver) {
  for (const Paint& paint : Paints()) {
    for (const glm::vec2& offset : {glm::vec2(0.0f), glm::vec2(-12.0f, 5.0f)}) {
      Image painted = Background(64, 40);
      Image expected = painted;
      Painter painter(painted);
      painter.Translate(offset);
      // Edges on pixel boundaries: every pixel of the rectangle is fully covered.
      const glm::vec2 min = glm::vec2(3.0f, 2.0f) - offset;
      const glm::vec2 max = glm::vec2(61.0f, 37.0f) - offset;
      painter.FillRect(min, max, paint);
      for (int y = 2; y < 37; ++y) {
        for (int x = 3; x < 61; ++x) {
          expected.Blend(x, y, paint.At(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - offset));
        }
      }
      ASSERT_EQ(painted, expected) << "kind " << int(paint.GetKind());
    }
  }
}

TEST(PainterFill, OpaquePaintReplacesWhatItFullyCovers) {
  Image image = Background(20, 10);
  Painter(image).FillRect({0.0f, 0.0f}, {20.0f, 10.0f}, Color{0.25f, 0.5f, 1.0f, 1.0f});
  EXPECT_EQ(image, Image(20, 10, Color{0.25f, 0.5f, 1.0f, 1.0f}));
}

TEST(PainterFill, ManyTouchingPiecesCoverTheirUnionOnce) {
  // Thirty squares in a row, each touching the next, and a second row of them half a pixel
  // lower: every sub-scanline crosses dozens of edges, many at the same x.
  Image image(130, 12);
  Path path;
  for (int i = 0; i < 30; ++i) {
    path.AddRect({float(2 + 4 * i), 1.0f}, {float(6 + 4 * i), 5.0f});
    path.AddRect({float(2 + 4 * i), 5.5f}, {float(6 + 4 * i), 9.5f});
  }
  Painter(image).FillPath(path, Color{1, 1, 1, 1});
  for (int x = 0; x < 130; ++x) {
    const bool inside = x >= 2 && x < 122;
    EXPECT_EQ(image.At(x, 3).a, inside ? 255 : 0) << x;
    EXPECT_EQ(image.At(x, 7).a, inside ? 255 : 0) << x;
    // Rows 5 and 9 are half covered, by the lower squares' top and bottom halves.
    EXPECT_EQ(image.At(x, 5).a, inside ? 128 : 0) << x;
    EXPECT_EQ(image.At(x, 9).a, inside ? 128 : 0) << x;
    EXPECT_EQ(image.At(x, 10).a, 0) << x;
  }
}

TEST(Glow, BlendsItsBlurredCoverageLikeImageBlend) {
  Path blade;
  const glm::vec2 outline[] = {{20, 8}, {30, 10}, {26, 40}, {12, 44}};
  blade.AddPolygon(outline);
  const float spread = 3.0f;
  const float strength = 1.4f;
  // The blurred coverage, as the glow makes it: the shape's box grown by three spreads and a pixel.
  const int margin = int(std::ceil(3.0f * spread)) + 1;
  const detail::PixelBox box = detail::BoundsOf(blade.Contours());
  const int x0 = box.x0 - margin;
  const int y0 = box.y0 - margin;
  const int w = box.x1 + margin - x0;
  const int h = box.y1 + margin - y0;
  std::vector<float> mask(std::size_t(w * h), 0.0f);
  detail::Rasterize(blade.Contours(), detail::PixelBox{x0, y0, x0 + w, y0 + h}, FillRule::NonZero,
                    [&](int y, int from, int to, const float* coverage) {
                      for (int x = from; x < to; ++x) mask[std::size_t((y - y0) * w + x - x0)] = coverage[x - from];
                    });
  GaussianBlurPlane(mask, w, h, spread);
  // Over nothing and over a mixed background; a colour clear of rounding boundaries, and one
  // whose red is right on one (14.5 of 255), where blending it over nothing rounds either way.
  for (const Color& color : {Color::Hex(0x39e6ff, 0.8f), Color{29.0f / 510.0f, 0.5f, 0.2f, 0.9f}}) {
    for (const Image& under : {Image(48, 52), Background(48, 52)}) {
      Image glowed = under;
      Painter(glowed).Glow(blade, color, spread, strength);
      Image expected = under;
      for (int y = 0; y < 52; ++y) {
        for (int x = 0; x < 48; ++x) {
          const int mx = x - x0;
          const int my = y - y0;
          if (mx < 0 || my < 0 || mx >= w || my >= h) continue;
          const float a = std::min(1.0f, mask[std::size_t(my * w + mx)] * strength);
          if (a > 0.0f) expected.Blend(x, y, color, a);
        }
      }
      ASSERT_EQ(glowed, expected) << color.r;
    }
  }
}

// Sums each window directly: what a running-sum box filter must come to.
std::vector<float> DirectBox(const std::vector<float>& plane, int width, int height, int radius) {
  std::vector<float> across(plane.size());
  const float scale = 1.0f / float(2 * radius + 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0.0;
      for (int k = std::max(0, x - radius); k <= std::min(width - 1, x + radius); ++k) sum += plane[std::size_t(y * width + k)];
      across[std::size_t(y * width + x)] = float(sum) * scale;
    }
  }
  std::vector<float> out(plane.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double sum = 0.0;
      for (int k = std::max(0, y - radius); k <= std::min(height - 1, y + radius); ++k) sum += across[std::size_t(k * width + x)];
      out[std::size_t(y * width + x)] = float(sum) * scale;
    }
  }
  return out;
}

TEST(Blur, BoxPlaneMatchesDirectWindowSumsAtAnySize) {
  struct Case {
    int width;
    int height;
    int radius;
  };
  const Case cases[] = {{1, 1, 1}, {3, 17, 2}, {13, 7, 1}, {13, 7, 20}, {40, 9, 5}, {9, 40, 3}};
  for (const Case& c : cases) {
    std::vector<float> plane(std::size_t(c.width * c.height));
    for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = float((i * 2654435761u) % 1000) / 1000.0f;
    const std::vector<float> want = DirectBox(plane, c.width, c.height, c.radius);
    BoxBlurPlane(plane, c.width, c.height, c.radius);
    for (std::size_t i = 0; i < plane.size(); ++i) {
      ASSERT_NEAR(plane[i], want[i], 1e-5f) << c.width << "x" << c.height << " r" << c.radius << " at " << i;
    }
  }
}

// A band of pictures under rows that are transparent but hold colour, as painting leaves them.
Image BandUnderEmptyRows() {
  Image image(21, 30);
  const Image band = Background(21, 9);
  image.CopyFrom(band, 0, 21);
  for (int y = 0; y < 21; ++y) {
    for (int x = 0; x < 21; ++x) image.Set(x, y, Rgba8{200, 100, 50, 0});
  }
  return image;
}

TEST(Blur, ImageBlurTreatsEveryChannelLikeItsOwnPlane) {
  // An image blurred as a whole equals its premultiplied channels blurred one by one.
  for (const Image& source : {Background(21, 11), BandUnderEmptyRows()}) {
    const int w = source.Width();
    const int n = w * source.Height();
    for (const float sigma : {0.8f, 2.5f}) {
      Image image = source;
      GaussianBlur(image, sigma);
      std::vector<std::vector<float>> planes(4, std::vector<float>(std::size_t(n)));
      for (int i = 0; i < n; ++i) {
        const Color c = source.ColorAt(i % w, i / w);
        planes[0][std::size_t(i)] = c.r * c.a;
        planes[1][std::size_t(i)] = c.g * c.a;
        planes[2][std::size_t(i)] = c.b * c.a;
        planes[3][std::size_t(i)] = c.a;
      }
      for (std::vector<float>& plane : planes) GaussianBlurPlane(plane, w, source.Height(), sigma);
      for (int i = 0; i < n; ++i) {
        const float a = std::clamp(planes[3][std::size_t(i)], 0.0f, 1.0f);
        auto straight = [&](int c) { return ToByte(a > 0.0f ? planes[std::size_t(c)][std::size_t(i)] / a : 0.0f); };
        ASSERT_EQ(image.At(i % w, i / w), (Rgba8{straight(0), straight(1), straight(2), ToByte(a)}))
            << source.Height() << " rows, sigma " << sigma << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace engine
