/*
 * Checks glows and blurs by reading back pixel alpha. The glow tests draw a shape's halo through a
 * painter and sample it at chosen distances; the blur tests run the blur functions directly on an
 * image or on a plane of floats. Expected values come from geometry or from the sum that a blur
 * has to preserve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/paint/blur.h"
#include "engine/paint/painter.h"

namespace engine {
namespace {

float Alpha(const Image& image, int x, int y) { return float(image.At(x, y).a) / 255.0f; }

TEST(Glow, FallsOffMonotonicallyAwayFromTheShape) {
  Image image(128, 128);
  Painter painter(image);
  Path coin;
  coin.AddCircle({64.0f, 64.0f}, 16.0f);
  const float spread = 6.0f;
  painter.Glow(coin, Color{1.0f, 0.8f, 0.2f, 1.0f}, spread, 1.5f);

  EXPECT_NEAR(Alpha(image, 64, 64), 1.0f, 1.0f / 255.0f);
  // Along several rays from the centre the glow never brightens outward, and it is gone well
  // past three spreads from the rim.
  for (const glm::vec2& dir : {glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0.6f, 0.8f)}) {
    // Starts above any possible alpha, so the first sample passes. Later ones may rise by one
    // 8-bit step, which allows for rounding.
    float previous = 2.0f;
    for (float r = 16.0f; r < 62.0f; r += 1.0f) {
      const glm::vec2 p = glm::vec2(64.0f) + dir * r;
      const float a = Alpha(image, int(p.x), int(p.y));
      EXPECT_LE(a, previous + 1.0f / 255.0f) << r;
      previous = a;
    }
    // The directions have length 1, so these points lie 4 and 21 pixels outside the rim.
    const glm::vec2 near = glm::vec2(64.0f) + dir * 20.0f;
    const glm::vec2 far = glm::vec2(64.0f) + dir * (16.0f + 3.5f * spread);
    EXPECT_GT(Alpha(image, int(near.x), int(near.y)), 0.2f);
    EXPECT_LT(Alpha(image, int(far.x), int(far.y)), 0.02f);
  }
  EXPECT_EQ(image.At(2, 2).a, 0);
  // The colour is kept, only alpha fades.
  EXPECT_EQ(image.At(64 + 24, 64).r, 255);
}

TEST(Glow, ReachesIntoTheImageFromAShapeJustOutside) {
  Image image(32, 32);
  Painter painter(image);
  Path bar;
  // The bar ends one pixel left of the canvas, so no part of it is on the image. The glow has to
  // be worked out from the shape beyond the edge.
  bar.AddRect({-10.0f, 0.0f}, {-1.0f, 32.0f});
  painter.Glow(bar, Color{1, 1, 1, 1}, 3.0f);
  EXPECT_GT(Alpha(image, 0, 16), 0.1f);
  EXPECT_GT(Alpha(image, 0, 16), Alpha(image, 4, 16));
}

TEST(Blur, GaussianKeepsTotalAlphaAndSpreadsIt) {
  Image image(64, 64);
  Painter(image).FillRect({28.0f, 28.0f}, {36.0f, 36.0f}, Color{0.2f, 0.6f, 1.0f, 1.0f});
  GaussianBlur(image, 3.0f);
  float sum = 0.0f;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) sum += Alpha(image, x, y);
  }
  // The opaque 8 by 8 square holds 64 of alpha, and it sits 28 pixels from each edge so that
  // practically nothing is lost there.
  EXPECT_NEAR(sum, 64.0f, 1.0f);
  EXPECT_LT(Alpha(image, 32, 32), 0.9f);
  EXPECT_GT(Alpha(image, 32, 24), 0.02f);
  // Premultiplied blurring keeps the colour of a lone shape instead of darkening its fringe.
  const Color fringe = image.ColorAt(32, 24);
  EXPECT_NEAR(fringe.r, 0.2f, 0.03f);
  EXPECT_NEAR(fringe.b, 1.0f, 0.03f);
}

TEST(Blur, BoxAveragesItsWindowWithNothingBeyondTheEdges) {
  std::vector<float> plane(7 * 7, 0.0f);
  plane[3 * 7 + 3] = 9.0f;
  plane[0] = 9.0f;
  // Radius 1 averages 3 by 3 samples, so a lone 9 becomes 1. Near the corner the sum is still
  // divided by 9; dividing by the four samples inside the plane would give 2.25 at (0,0).
  BoxBlurPlane(plane, 7, 7, 1);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      const bool nearCentre = std::abs(x - 3) <= 1 && std::abs(y - 3) <= 1;
      const bool nearCorner = x <= 1 && y <= 1;
      const float want = nearCentre || nearCorner ? 1.0f : 0.0f;
      EXPECT_NEAR(plane[std::size_t(y * 7 + x)], want, 1e-5f) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace engine
