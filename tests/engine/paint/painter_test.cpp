/*
 * Draws white or coloured shapes on small canvases and checks coverage, transforms, strokes and
 * blending through the resulting alpha. For opaque white on an empty image a pixel's alpha is the
 * share of it that the shape covers, so summing alpha measures area and can be compared with a
 * geometric formula. Where several cases are listed, each gets a fresh image and painter, so
 * neither pixels nor transforms carry over.
 */
#include "engine/paint/painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

float Alpha(const Image& image, int x, int y) { return float(image.At(x, y).a) / 255.0f; }

// Sums over x0 to x1 and y0 to y1 with the ends excluded. A negative end stands for the full width
// or height.
float SummedAlpha(const Image& image, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
  if (x1 < 0) x1 = image.Width();
  if (y1 < 0) y1 = image.Height();
  float sum = 0.0f;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += Alpha(image, x, y);
  }
  return sum;
}

TEST(PainterFill, RectCoverageInsideOutsideAndAtPartialEdges) {
  Image image(10, 10);
  Painter painter(image);
  // The right edge covers half of column 6 and the bottom edge a quarter of row 6, so their shared
  // corner pixel gets 0.5 * 0.25 = 0.125.
  painter.FillRect({2.0f, 2.0f}, {6.5f, 6.25f}, kWhite);
  struct Case {
    int x, y;
    float coverage;
  };
  const Case cases[] = {
      {3, 3, 1.0f},   {2, 2, 1.0f},   {8, 8, 0.0f},   {1, 3, 0.0f},    {7, 3, 0.0f},
      {6, 3, 0.5f},   {3, 6, 0.25f},  {6, 6, 0.125f}, {3, 7, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Alpha(image, c.x, c.y), c.coverage, 1.0f / 255.0f) << c.x << "," << c.y;
  }
  // Colour stays white at partial coverage: straight alpha is not darkened.
  EXPECT_EQ(image.At(6, 3).r, 255);
}

TEST(PainterFill, DiagonalEdgeIsSmoothlyAntiAliased) {
  Image image(20, 20);
  Painter painter(image);
  const std::vector<glm::vec2> triangle{{0.0f, 0.0f}, {20.0f, 0.0f}, {0.0f, 20.0f}};
  painter.FillPolygon(triangle, kWhite);
  // Pixels whose centre lies on x + y = 20 are cut in half by the edge.
  for (int x = 2; x < 18; ++x) {
    // For x = 5 this is pixel (5, 14), whose centre (5.5, 14.5) lies on the edge. One row up the
    // pixel touches the edge only with its far corner, and one row down only with its near corner,
    // hence 1 and 0.
    const int y = 19 - x;
    EXPECT_NEAR(Alpha(image, x, y), 0.5f, 0.04f) << x;
    EXPECT_NEAR(Alpha(image, x, y - 1), 1.0f, 0.04f) << x;
    EXPECT_NEAR(Alpha(image, x, y + 1), 0.0f, 0.04f) << x;
  }
  // Half of 20 * 20; errors in the single edge pixels must not add up.
  EXPECT_NEAR(SummedAlpha(image), 200.0f, 0.5f);
}

TEST(PainterFill, WindingRulesDecideHoles) {
  struct Case {
    const char* name;
    Winding inner;
    FillRule rule;
    bool centreFilled;
  };
  const Case cases[] = {
      {"non-zero, opposite hole", Winding::Negative, FillRule::NonZero, false},
      {"non-zero, same direction", Winding::Positive, FillRule::NonZero, true},
      {"even-odd, same direction", Winding::Positive, FillRule::EvenOdd, false},
      {"even-odd, opposite hole", Winding::Negative, FillRule::EvenOdd, false},
  };
  for (const Case& c : cases) {
    Image image(20, 20);
    Painter painter(image);
    Path path;
    path.AddRect({0.0f, 0.0f}, {20.0f, 20.0f});
    // Non-zero adds the windings: 1 - 1 = 0 leaves a hole, 1 + 1 = 2 fills. Even-odd counts two
    // outlines around the centre whichever way they run, so it stays open. The hole takes 10 * 10
    // out of 400.
    path.AddRect({5.0f, 5.0f}, {15.0f, 15.0f}, c.inner);
    painter.FillPath(path, kWhite, c.rule);
    EXPECT_EQ(Alpha(image, 10, 10), c.centreFilled ? 1.0f : 0.0f) << c.name;
    EXPECT_EQ(Alpha(image, 2, 10), 1.0f) << c.name;
    EXPECT_NEAR(SummedAlpha(image), c.centreFilled ? 400.0f : 300.0f, 0.5f) << c.name;
  }
}

TEST(PainterFill, ConcaveAndSelfCrossingPolygons) {
  Image image(40, 40);
  Painter painter(image);
  const std::vector<glm::vec2> ell{{2, 2}, {12, 2}, {12, 22}, {32, 22}, {32, 32}, {2, 32}};
  painter.FillPolygon(ell, kWhite);
  EXPECT_NEAR(SummedAlpha(image), 10.0f * 30.0f + 20.0f * 10.0f, 0.5f);
  // This pixel lies in the notch of the L, which a fill of its bounding box or hull would cover.
  EXPECT_EQ(Alpha(image, 20, 10), 0.0f);

  // A pentagram: the centre is wound twice, so non-zero fills it and even-odd leaves it open.
  std::vector<glm::vec2> star;
  for (int i = 0; i < 5; ++i) {
    // Each step turns 144 degrees and so skips a tip, which makes the edges cross.
    const float t = -kPi / 2 + float(i) * 4.0f * kPi / 5.0f;
    star.push_back(glm::vec2(20.0f, 20.0f) + 18.0f * glm::vec2(std::cos(t), std::sin(t)));
  }
  Image nonZero(40, 40);
  Painter(nonZero).FillPolygon(star, kWhite, FillRule::NonZero);
  Image evenOdd(40, 40);
  Painter(evenOdd).FillPolygon(star, kWhite, FillRule::EvenOdd);
  EXPECT_EQ(Alpha(nonZero, 20, 20), 1.0f);
  EXPECT_EQ(Alpha(evenOdd, 20, 20), 0.0f);
  // Inside the top arm, just below the tip at y = 2, the winding is one, so even-odd fills it.
  EXPECT_EQ(Alpha(evenOdd, 20, 5), 1.0f);
}

TEST(PainterShapes, AreasMatchGeometry) {
  struct Case {
    const char* name;
    float expected;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*draw)(Painter&);
  };
  // The capsule is two half discs of radius 6 plus a 12 wide band along its 50 long axis. The
  // rounded rectangle loses (4 - pi) * 10 * 10 at its corners, and a radius of 5 scaled by 4
  // counts as 20.
  const Case cases[] = {
      {"circle r3.3", kPi * 3.3f * 3.3f, [](Painter& p) { p.FillCircle({20.3f, 20.7f}, 3.3f, kWhite); }},
      {"circle r17", kPi * 17.0f * 17.0f, [](Painter& p) { p.FillCircle({50.0f, 50.0f}, 17.0f, kWhite); }},
      {"circle r45.5", kPi * 45.5f * 45.5f, [](Painter& p) { p.FillCircle({50.0f, 50.0f}, 45.5f, kWhite); }},
      {"ellipse 30x10 rotated", kPi * 30.0f * 10.0f,
       [](Painter& p) { p.FillEllipse({50.0f, 50.0f}, {30.0f, 10.0f}, 0.6f, kWhite); }},
      {"capsule", kPi * 36.0f + 2.0f * 6.0f * 50.0f,
       [](Painter& p) { p.FillCapsule({20.0f, 30.0f}, {60.0f, 60.0f}, 6.0f, kWhite); }},
      {"rounded rect", 60.0f * 40.0f - (4.0f - kPi) * 100.0f,
       [](Painter& p) { p.FillRoundedRect({10.0f, 10.0f}, {70.0f, 50.0f}, 10.0f, kWhite); }},
      {"scaled circle", kPi * 400.0f,
       [](Painter& p) {
         // The offset comes first so that it is not scaled; after Scale it would put the centre at
         // (200, 200), off the canvas.
         p.Translate({50.0f, 50.0f});
         p.Scale(4.0f);
         p.FillCircle({0.0f, 0.0f}, 5.0f, kWhite);
       }},
  };
  for (const Case& c : cases) {
    Image image(100, 100);
    Painter painter(image);
    c.draw(painter);
    // A tenth of a percent plus a small constant: the smallest circle, about 34 pixels in area,
    // may be off by about 0.08.
    EXPECT_NEAR(SummedAlpha(image), c.expected, 0.001f * c.expected + 0.05f) << c.name;
  }
}

TEST(PainterShapes, CircleIsFullInsideEmptyOutsideAndHalfOnTheRim) {
  Image image(64, 64);
  Painter painter(image);
  // The rim crosses x = 11.5 and x = 52.5 at the height of pixel row 32's centre, and the top of
  // the circle is at y = 12.
  painter.FillCircle({32.0f, 32.5f}, 20.5f, kWhite);
  EXPECT_EQ(Alpha(image, 32, 32), 1.0f);
  EXPECT_EQ(Alpha(image, 32, 13), 1.0f);
  EXPECT_EQ(Alpha(image, 32, 10), 0.0f);
  EXPECT_EQ(Alpha(image, 50, 50), 0.0f);
  // The rim crosses the centre of these pixels.
  EXPECT_NEAR(Alpha(image, 52, 32), 0.5f, 0.03f);
  EXPECT_NEAR(Alpha(image, 11, 32), 0.5f, 0.03f);
}

TEST(PainterTransform, RotationAndSaveRestore) {
  Image image(40, 40);
  Painter painter(image);
  painter.Save();
  painter.Translate({20.0f, 20.0f});
  painter.Rotate(kPi / 2.0f);
  // After a quarter turn +x points down the image.
  painter.FillRect({0.0f, -1.0f}, {10.0f, 1.0f}, kWhite);
  painter.Restore();
  EXPECT_EQ(Alpha(image, 20, 25), 1.0f);
  EXPECT_EQ(Alpha(image, 25, 20), 0.0f);
  // Under the old transform this square would land at x 18 to 20, y 20 to 22, so a filled pixel
  // (1, 1) proves the restore.
  painter.FillRect({0.0f, 0.0f}, {2.0f, 2.0f}, kWhite);
  EXPECT_EQ(Alpha(image, 1, 1), 1.0f);
}

TEST(PainterStroke, WidthAndCaps) {
  struct Case {
    LineCap cap;
    float area;
    bool coversBeforeStart;
  };
  // The line is 40 long. Square caps add half the width, 3, at each end, and round caps add two
  // half discs of radius 3.
  const Case cases[] = {
      {LineCap::Butt, 40.0f * 6.0f, false},
      {LineCap::Square, 46.0f * 6.0f, true},
      {LineCap::Round, 40.0f * 6.0f + kPi * 9.0f, true},
  };
  for (const Case& c : cases) {
    Image image(64, 40);
    Painter painter(image);
    const std::vector<glm::vec2> line{{10.0f, 20.0f}, {50.0f, 20.0f}};
    painter.Stroke(line, StrokeStyle{.width = 6.0f, .cap = c.cap}, kWhite);
    // A single column from the middle of the line, away from the caps, measures the width alone.
    EXPECT_NEAR(SummedAlpha(image, 30, 0, 31, 40), 6.0f, 0.02f);
    EXPECT_NEAR(SummedAlpha(image), c.area, 0.001f * c.area + 0.05f);
    EXPECT_EQ(Alpha(image, 8, 20) > 0.5f, c.coversBeforeStart);
  }
}

TEST(PainterStroke, JoinsFillTheOuterCornerOnce) {
  struct Case {
    LineJoin join;
    float cornerArea;
  };
  // Outer corner box of an L with half-width 4: a full square, a half square, a quarter disc.
  const Case cases[] = {
      {LineJoin::Miter, 16.0f},
      {LineJoin::Bevel, 8.0f},
      {LineJoin::Round, kPi * 4.0f},
  };
  for (const Case& c : cases) {
    Image image(60, 60);
    Painter painter(image);
    const std::vector<glm::vec2> ell{{10.0f, 10.0f}, {40.0f, 10.0f}, {40.0f, 40.0f}};
    const Color halfWhite = kWhite.WithAlpha(0.5f);
    painter.Stroke(ell, StrokeStyle{.width = 8.0f, .join = c.join, .cap = LineCap::Butt}, halfWhite);
    // The box is 4 by 4 outside the corner at (40, 10). Dividing by the alpha of a plain stretch
    // of the stroke turns half-transparent sums back into area.
    EXPECT_NEAR(SummedAlpha(image, 40, 6, 44, 10) / Alpha(image, 20, 10), c.cornerArea, 0.05f);
    // Overlapping pieces of the outline must not blend twice.
    EXPECT_NEAR(Alpha(image, 40, 10), 0.5f, 1.0f / 255.0f);
    EXPECT_NEAR(Alpha(image, 41, 8), 0.5f, 1.0f / 255.0f);
  }
}

TEST(PainterStroke, MiterBeyondLimitBecomesBevel) {
  Image sharp(80, 80);
  Image bevel(80, 80);
  const std::vector<glm::vec2> spike{{10.0f, 70.0f}, {40.0f, 10.0f}, {70.0f, 70.0f}};
  // The legs make a half angle of about 26.6 degrees at the tip, so the miter would be 1 /
  // sin(26.6) = 2.24 times the width, beyond the limit of 1.5. The stroke has just this one join,
  // so both images must match exactly.
  Painter(sharp).Stroke(spike, StrokeStyle{.width = 6.0f, .join = LineJoin::Miter, .cap = LineCap::Butt,
                                           .miterLimit = 1.5f}, kWhite);
  Painter(bevel).Stroke(spike, StrokeStyle{.width = 6.0f, .join = LineJoin::Bevel, .cap = LineCap::Butt},
                        kWhite);
  EXPECT_EQ(sharp, bevel);
}

TEST(PainterBlend, SourceOverInStraightAlpha) {
  struct Case {
    const char* name;
    Color under;
    Color over;
    Color expected;
  };
  // For half red on half blue the alpha is 0.5 + 0.5 * 0.5 = 0.75. Red contributes 0.5 of that and
  // blue 0.25, and dividing by 0.75 gives 2/3 and 1/3. On an empty pixel the black underneath has
  // zero weight, so red stays pure.
  const Case cases[] = {
      {"half red on blue", Color{0, 0, 1, 1}, Color{1, 0, 0, 0.5f}, Color{0.5f, 0, 0.5f, 1}},
      {"half red on nothing", Color{0, 0, 0, 0}, Color{1, 0, 0, 0.5f}, Color{1, 0, 0, 0.5f}},
      {"half red on half blue", Color{0, 0, 1, 0.5f}, Color{1, 0, 0, 0.5f},
       Color{2.0f / 3.0f, 0, 1.0f / 3.0f, 0.75f}},
      {"opaque replaces", Color{0, 1, 0, 0.3f}, Color{1, 1, 1, 1}, Color{1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    Image image(4, 4, c.under);
    Painter(image).FillRect({0.0f, 0.0f}, {4.0f, 4.0f}, c.over);
    const Color got = image.ColorAt(1, 1);
    // The tolerance is slightly more than one 8-bit step, 1/255.
    EXPECT_NEAR(got.r, c.expected.r, 0.005f) << c.name;
    EXPECT_NEAR(got.g, c.expected.g, 0.005f) << c.name;
    EXPECT_NEAR(got.b, c.expected.b, 0.005f) << c.name;
    EXPECT_NEAR(got.a, c.expected.a, 0.005f) << c.name;
  }
}

TEST(PainterFill, ShapesOffTheCanvasAreClipped) {
  Image image(16, 16);
  Painter painter(image);
  // The circle reaches only to x = -20, so not even its anti-aliased rim may touch the image.
  painter.FillCircle({-30.0f, 8.0f}, 10.0f, kWhite);
  EXPECT_EQ(SummedAlpha(image), 0.0f);
  painter.FillRect({-100.0f, -100.0f}, {100.0f, 100.0f}, kWhite);
  // 16 * 16 fully covered pixels, exact because each one has alpha 1.
  EXPECT_EQ(SummedAlpha(image), 256.0f);
}

}  // namespace
}  // namespace engine
