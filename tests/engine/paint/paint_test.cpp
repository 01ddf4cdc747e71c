/*
 * Evaluates paints at single points and compares them with colours worked out by hand, then draws
 * gradients through a painter to see that they follow its transform. Noise is sampled directly for
 * range, repeatability and period, and then through paints that use it to change brightness, alpha
 * or colour. The expected values for those paints are recomputed from the same noise sample.
 */
#include "engine/paint/paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/paint/painter.h"
#include "log_capture.h"

namespace engine {
namespace {

void ExpectColorNear(const Color& got, const Color& want, float tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
  EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Green with zero alpha: comparing all four channels shows that a transparent stop still keeps its
// colour.
const Color kClearGreen{0, 1, 0, 0};

TEST(Gradient, LinearEndpointsMidpointAndBeyond) {
  // The position is (x - 10) / 20, clamped to 0 and 1. The axis is horizontal, so y has no effect:
  // x = 20 gives 0.5 at any height.
  const Paint paint = Paint::Linear({10.0f, 0.0f}, {30.0f, 0.0f}, {{0.0f, kRed}, {1.0f, kBlue}});
  struct Case {
    glm::vec2 at;
    Color want;
    const char* what;
  };
  const Case cases[] = {
      {{10.0f, 0.0f}, kRed, "start"},
      {{30.0f, 5.0f}, kBlue, "end, off the axis"},
      {{20.0f, -7.0f}, Color{0.5f, 0.0f, 0.5f, 1.0f}, "midpoint"},
      {{0.0f, 0.0f}, kRed, "before start"},
      {{90.0f, 0.0f}, kBlue, "after end"},
  };
  for (const Case& c : cases) ExpectColorNear(paint.At(c.at), c.want, 1e-5f, c.what);
}

TEST(Gradient, RadialWithUnsortedStops) {
  const Paint paint =
      Paint::Radial({0.0f, 0.0f}, 10.0f, {{1.0f, kClearGreen}, {0.0f, kRed}, {0.5f, kBlue}});
  ExpectColorNear(paint.At({0.0f, 0.0f}), kRed, 1e-5f, "centre");
  // Distance 2.5 of 10 is position 0.25, halfway between red at 0 and blue at 0.5 once the stops
  // are in order.
  ExpectColorNear(paint.At({0.0f, 2.5f}), Color{0.5f, 0.0f, 0.5f, 1.0f}, 1e-5f, "between 1st and 2nd");
  ExpectColorNear(paint.At({-5.0f, 0.0f}), kBlue, 1e-5f, "middle stop");
  // (6, 8) is exactly 10 from the centre, the last stop; (60, 80) is 100 away and clamps to the
  // same colour.
  ExpectColorNear(paint.At({6.0f, 8.0f}), kClearGreen, 1e-5f, "rim");
  ExpectColorNear(paint.At({60.0f, 80.0f}), kClearGreen, 1e-5f, "outside");
}

TEST(Gradient, WithoutStopsPaintsTransparentAndSaysSo) {
  testing::LogCapture capture;
  const Paint paint = Paint::Linear({0.0f, 0.0f}, {1.0f, 0.0f}, {});
  EXPECT_EQ(paint.At({0.5f, 0.0f}).a, 0.0f);
  EXPECT_EQ(capture.log().Count("gradient without stops"), 1);
}

TEST(Gradient, PaintedRectFollowsTheGradientAndTheTransform) {
  Image image(100, 10);
  Painter painter(image);
  painter.FillRect({0.0f, 0.0f}, {100.0f, 10.0f},
                   Paint::Linear({0.0f, 0.0f}, {100.0f, 0.0f},
                                 {{0.0f, Color{0, 0, 0, 1}}, {1.0f, Color{1, 1, 1, 1}}}));
  EXPECT_LE(image.At(0, 5).r, 2);
  // Pixels are sampled at their centres: 49.5 / 100 * 255 is about 126. For the same reason the
  // end pixels are close to 0 and 255 without having to reach them.
  EXPECT_NEAR(image.At(49, 5).r, 126, 1);
  EXPECT_GE(image.At(99, 5).r, 253);

  // The same gradient drawn mirrored runs the other way on screen.
  Image mirrored(100, 10);
  Painter flip(mirrored);
  // Translating before scaling maps local x to 100 - x, so the rectangle still covers the image.
  // The other order would mirror the offset too and put it at -200 to -100.
  flip.Translate({100.0f, 0.0f});
  flip.Scale({-1.0f, 1.0f});
  flip.FillRect({0.0f, 0.0f}, {100.0f, 10.0f},
                Paint::Linear({0.0f, 0.0f}, {100.0f, 0.0f},
                              {{0.0f, Color{0, 0, 0, 1}}, {1.0f, Color{1, 1, 1, 1}}}));
  EXPECT_GE(mirrored.At(0, 5).r, 253);
  EXPECT_LE(mirrored.At(99, 5).r, 2);
}

TEST(Noise, DeterministicBySeedAndWithinRange) {
  const ValueNoise a(NoiseSettings{.seed = 7});
  const ValueNoise again(NoiseSettings{.seed = 7});
  const ValueNoise other(NoiseSettings{.seed = 8});
  // The bounds start at the wrong ends so that the first sample replaces both.
  float lo = 1.0f;
  float hi = 0.0f;
  int differing = 0;
  // The grid covers negative coordinates as well and has 134 * 134 = 17956 points, so the limit of
  // 15000 asks for a different value at more than four fifths of them.
  for (int y = -200; y < 200; y += 3) {
    for (int x = -200; x < 200; x += 3) {
      const glm::vec2 p(float(x) + 0.25f, float(y) + 0.75f);
      const float v = a.At(p);
      EXPECT_EQ(v, again.At(p));
      if (std::abs(v - other.At(p)) > 1e-3f) ++differing;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  // Four octaves still spread widely over the range.
  EXPECT_LT(lo, 0.3f);
  EXPECT_GT(hi, 0.7f);
  EXPECT_GT(differing, 15000);
}

TEST(Noise, IsContinuousAndRepeatsOverItsPeriod) {
  const ValueNoise noise(NoiseSettings{.seed = 3, .cellSize = 16.0f, .octaves = 3,
                                       .periodCellsX = 4, .periodCellsY = 2});
  for (float y = 0.0f; y < 64.0f; y += 5.5f) {
    for (float x = 0.0f; x < 64.0f; x += 3.7f) {
      // The period is cells times cell size: 4 * 16 = 64 across and 2 * 16 = 32 down. Stepping
      // back by 32 also tests negative y.
      EXPECT_NEAR(noise.At({x, y}), noise.At({x + 64.0f, y}), 1e-5f);
      EXPECT_NEAR(noise.At({x, y}), noise.At({x, y - 32.0f}), 1e-5f);
      EXPECT_NEAR(noise.At({x, y}), noise.At({x + 0.01f, y}), 0.01f);
    }
  }
}

TEST(Noise, ModulatesBrightnessAndAlphaWithinTheirBounds) {
  const ValueNoise noise(NoiseSettings{.seed = 11, .cellSize = 8.0f});
  const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  Paint brightness = Paint::Solid(grey);
  brightness.ModulateBrightness(noise, 0.4f);
  Paint alpha = Paint::Solid(grey);
  alpha.ModulateAlpha(noise, 0.6f);
  EXPECT_FALSE(brightness.IsUniform());
  float lo = 1.0f;
  float hi = 0.0f;
  for (float x = 0.0f; x < 200.0f; x += 1.3f) {
    const glm::vec2 p(x, x * 0.7f);
    const float n = noise.At(p);
    // Noise 0.5 leaves the brightness alone, while 0 and 1 give 0.5 * 0.6 = 0.3 and 0.5 * 1.4 =
    // 0.7, the bounds checked after the loop.
    EXPECT_NEAR(brightness.At(p).r, 0.5f * (1.0f + 0.4f * (2.0f * n - 1.0f)), 1e-5f);
    // Alpha is only ever lowered: noise 1 keeps it at 1 and noise 0 takes it down to 0.4.
    EXPECT_NEAR(alpha.At(p).a, 1.0f - 0.6f * (1.0f - n), 1e-5f);
    EXPECT_EQ(alpha.At(p).r, 0.5f);
    lo = std::min(lo, brightness.At(p).r);
    hi = std::max(hi, brightness.At(p).r);
  }
  EXPECT_GE(lo, 0.3f - 1e-5f);
  EXPECT_LE(hi, 0.7f + 1e-5f);
  // Without this a paint that hardly varied would still meet both bounds.
  EXPECT_GT(hi - lo, 0.15f);

  const Paint mapped = Paint::Noise(noise, {{0.0f, kRed}, {1.0f, kBlue}});
  const glm::vec2 p(13.0f, 17.0f);
  // The noise value serves as the position along the stops, so two stops amount to a plain mix.
  ExpectColorNear(mapped.At(p), Lerp(kRed, kBlue, noise.At(p)), 1e-5f, "noise through stops");
}

}  // namespace
}  // namespace engine
