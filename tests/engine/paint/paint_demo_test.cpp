// Paints a sample sheet of the game's kinds of art to <temp>/paint_demo.png, for a developer to
// open and judge edges, gradients, glow and noise by eye.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "engine/paint/painter.h"
#include "engine/paint/png_writer.h"
#include "png_reader.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Draws in the sword's own space, with the blade along +x, and lets the transform place it. The
// negative angle turns the blade upward, so the tip at x = 345 lands near (364, 32) on the sheet.
// Save and Restore keep that transform from reaching whatever is painted next.
void PaintSword(Painter& p) {
  p.Save();
  p.Translate({40.0f, 150.0f});
  p.Rotate(-0.35f);
  Path blade;
  const std::vector<glm::vec2> outline{{60, -11}, {300, -9}, {345, 0}, {300, 9}, {60, 11}};
  blade.AddPolygon(outline);
  // The glow goes down before the fill so that the blade covers its middle and only the halo
  // shows.
  p.Glow(blade, Color::Hex(0x3FA9FF), 7.0f, 1.2f);
  // The gradient runs across the blade. Stops 0.45 and 0.55 fall at y = -1.1 and 1.1, so light
  // turns to dark within about two pixels, which reads as a ridge.
  p.FillPath(blade, Paint::Linear({0, -11}, {0, 11},
                                  {{0.0f, Color::Hex(0x9AA4B0)}, {0.45f, Color::Hex(0xF4F8FF)},
                                   {0.55f, Color::Hex(0x7D8794)}, {1.0f, Color::Hex(0x4A525C)}}));
  const std::vector<glm::vec2> fuller{{70, 0}, {280, 0}};
  p.Stroke(fuller, StrokeStyle{.width = 3.0f}, Color::Hex(0x3A414A, 0.6f));
  p.FillRoundedRect({48, -30}, {62, 30}, 5.0f,
                    Paint::Linear({48, 0}, {62, 0}, {{0.0f, Color::Hex(0xE7C15A)}, {1.0f, Color::Hex(0x8A6420)}}));
  const ValueNoise grain(NoiseSettings{.seed = 5, .cellSize = 3.0f, .octaves = 2});
  // An amount of 0.3 scales the brightness by a factor between 0.7 and 1.3, depending on the
  // noise.
  p.FillCapsule({14, 0}, {46, 0}, 6.0f, Paint::Solid(Color::Hex(0x5A3A22)).ModulateBrightness(grain, 0.3f));
  p.FillCircle({8, 0}, 9.0f,
               Paint::Radial({5, -4}, 12.0f, {{0.0f, Color::Hex(0xFFE7A0)}, {1.0f, Color::Hex(0x8A6420)}}));
  p.Restore();
}

// Layers go from back to front: glow, disc, ring, star, then the translucent highlight. The disc's
// gradient is centred up and to the left, about 18 from c, so the far rim is some 58 away and
// almost reaches the last stop at 60.
void PaintCoin(Painter& p, glm::vec2 c) {
  Path disc;
  disc.AddCircle(c, 40.0f);
  p.Glow(disc, Color::Hex(0xFFD23F), 10.0f, 1.0f);
  p.FillCircle(c, 40.0f,
               Paint::Radial(c + glm::vec2(-12, -14), 60.0f,
                             {{0.0f, Color::Hex(0xFFF3B0)}, {0.5f, Color::Hex(0xF2B431)}, {1.0f, Color::Hex(0xA86A12)}}));
  std::vector<glm::vec2> ring;
  // The points stop one step short of a full turn; the closed stroke draws the last piece back to
  // the first point.
  for (int i = 0; i < 64; ++i) {
    const float t = 2.0f * kPi * float(i) / 64.0f;
    ring.push_back(c + 32.0f * glm::vec2(std::cos(t), std::sin(t)));
  }
  p.Stroke(ring, StrokeStyle{.width = 3.0f, .closed = true}, Color::Hex(0x9A5E10, 0.8f));
  std::vector<glm::vec2> star;
  for (int i = 0; i < 10; ++i) {
    // Starts at the top, because y points down, and moves 36 degrees a step. Even points lie at
    // radius 20 and odd ones at 8, giving five tips.
    const float t = -kPi / 2.0f + kPi * float(i) / 5.0f;
    star.push_back(c + (i % 2 == 0 ? 20.0f : 8.0f) * glm::vec2(std::cos(t), std::sin(t)));
  }
  p.FillPolygon(star, Color::Hex(0xB87818));
  p.FillEllipse(c + glm::vec2(-14, -20), {12, 5}, -0.6f, Color{1, 1, 1, 0.45f});
}

// Both capsules end at (170, 310), and the circle of radius 17 is painted after them to cover
// their round ends of 16 and 12.5. They share one gradient in sheet coordinates, so the shading
// runs on across the joint.
void PaintLimb(Painter& p) {
  const Paint skin = Paint::Linear({0, 250}, {0, 320}, {{0.0f, Color::Hex(0x4A4F5A)}, {1.0f, Color::Hex(0x15171C)}});
  p.FillCapsule({80, 260}, {170, 310}, 16.0f, skin);
  p.FillCapsule({170, 310}, {262, 258}, 12.5f, skin);
  p.FillCircle({170, 310}, 17.0f, Color::Hex(0x23262D));
  p.FillCircle({272, 252}, 14.0f, Color::Hex(0x23262D));
}

void PaintRock(Painter& p, glm::vec2 c) {
  const ValueNoise shape(NoiseSettings{.seed = 21, .cellSize = 1.0f, .octaves = 3, .periodCellsX = 8});
  std::vector<glm::vec2> outline;
  for (int i = 0; i < 40; ++i) {
    const float t = 2.0f * kPi * float(i) / 40.0f;
    // One trip round the outline crosses exactly the noise's period of 8 cells, so the last point
    // meets the first without a jump. The radius stays between 49 and 71 before it is stretched to
    // 1.3 in x and squashed to 0.8 in y.
    const float r = 60.0f + 22.0f * (shape.At({float(i) / 40.0f * 8.0f, 0.5f}) - 0.5f);
    outline.push_back(c + glm::vec2(std::cos(t) * r * 1.3f, std::sin(t) * r * 0.8f));
  }
  Path shadow;
  shadow.AddEllipse(c + glm::vec2(0, 50), {80, 12});
  // Only the glow of the ellipse is painted, which leaves a soft shadow, and it must come before
  // the stone that lies over it.
  p.Glow(shadow, Color{0, 0, 0, 0.7f}, 6.0f);
  const ValueNoise grain(NoiseSettings{.seed = 4, .cellSize = 14.0f, .octaves = 5});
  const ValueNoise fine(NoiseSettings{.seed = 9, .cellSize = 2.5f, .octaves = 2});
  Paint stone = Paint::Noise(grain, {{0.0f, Color::Hex(0x3B3F46)}, {0.6f, Color::Hex(0x7C828C)}, {1.0f, Color::Hex(0xA9AFB8)}});
  stone.ModulateBrightness(fine, 0.15f);
  p.FillPolygon(outline, stone);
  const std::vector<glm::vec2> crack{c + glm::vec2(-50, -20), c + glm::vec2(-20, -5), c + glm::vec2(-5, -25),
                                     c + glm::vec2(25, 5), c + glm::vec2(55, -4)};
  p.Stroke(crack, StrokeStyle{.width = 2.5f, .join = LineJoin::Miter, .cap = LineCap::Round}, Color::Hex(0x1C1E22, 0.85f));
}

void PaintLineFan(Painter& p, glm::vec2 at) {
  // Thirteen lines, 7.5 degrees apart, cover a quarter turn from right to down, with widths
  // cycling through 1, 1.75 and 2.5.
  for (int i = 0; i <= 12; ++i) {
    const float t = float(i) / 12.0f * kPi / 2.0f;
    const std::vector<glm::vec2> line{at, at + 110.0f * glm::vec2(std::cos(t), std::sin(t))};
    p.Stroke(line, StrokeStyle{.width = 1.0f + float(i % 3) * 0.75f, .cap = LineCap::Butt}, Color{1, 1, 1, 1});
  }
}

TEST(PaintDemo, PaintsTheSampleSheet) {
  Image sheet(800, 400);
  Painter p(sheet);
  p.FillRect({0, 0}, {800, 400},
             Paint::Linear({0, 0}, {0, 400}, {{0.0f, Color::Hex(0x1E2B3A)}, {1.0f, Color::Hex(0x0B0F14)}}));
  PaintSword(p);
  PaintCoin(p, {500, 90});
  PaintLimb(p);
  PaintRock(p, {500, 290});
  PaintLineFan(p, {660, 30});

  const std::string path = (std::filesystem::temp_directory_path() / "paint_demo.png").string();
  // The write has to succeed before the file is read back; the comparison then expects every pixel
  // to survive the round trip.
  ASSERT_TRUE(WritePng(sheet, path));
  EXPECT_TRUE(ReadPngForTest(path) == sheet);
}

}  // namespace
}  // namespace engine
