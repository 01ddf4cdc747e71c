/*
 * Paints an arena's layers in parallel and holds the tools for drawing them. StripCanvas works on
 * a canvas wider than the strip: shapes go through Wrapped, a blur follows, and Finish cuts the
 * margins off. TileableNoise and Ridge keep outlines periodic over the strip's width, and Scatter
 * repeats its values for the same seed.
 */
#include "content/arenas/arena_paint.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/arenas/arena_art.h"
#include "engine/core/parallel.h"
#include "engine/paint/blur.h"

namespace arena_art {

using engine::Color;
using engine::Image;

ArenaArt PaintLayers(const ArenaPainters& painters) {
  ArenaArt art;
  // Sized before the jobs start, so the fixture job fills an existing slot. Each job writes only
  // its own target, which is why they need no lock.
  std::vector<FixtureArt> fixtures(painters.fixture ? 1 : 0);
  const std::vector<std::function<void()>> jobs{[&] { art.sky = painters.sky(); },
                                                 [&] { art.skyStrip = painters.skyStrip(); },
                                                 [&] { art.far = painters.far(); },
                                                 [&] { art.mid = painters.mid(); },
                                                 [&] { art.near = painters.near(); },
                                                 [&] { art.ground = painters.ground(); },
                                                 [&] {
                                                   if (painters.fixture) fixtures[0] = painters.fixture();
                                                 }};
  engine::ParallelFor(int(jobs.size()), [&](int i) { jobs[std::size_t(i)](); });
  art.fixtures = std::move(fixtures);
  art.repaintSky = painters.sky;
  // Set after the jobs, which assign whole LayerArt values and would overwrite it. The painter is
  // captured by value because the closure can outlive the painters argument.
  art.skyStrip.repaint = [paint = painters.skyStrip] { return paint().image; };
  art.far.repaint = [paint = painters.far] { return paint().image; };
  art.mid.repaint = [paint = painters.mid] { return paint().image; };
  art.near.repaint = [paint = painters.near] { return paint().image; };
  art.ground.repaint = [paint = painters.ground] { return paint().image; };
  for (FixtureArt& fixture : art.fixtures) fixture.art.repaint = [paint = painters.fixture] { return paint().art.image; };
  return art;
}

// A strip 1536 wide with margin 40 gets a canvas of 1616. canvas_ must stay declared before
// painter_, which is built on it.
StripCanvas::StripCanvas(int width, int height, int margin)
    : width_(width), height_(height), margin_(margin), canvas_(width + 2 * margin, height), painter_(canvas_) {
  painter_.Translate({float(margin), 0.0f});
}

// With width 1536, a shape at x = 1530 is also drawn at -6, where its right part enters the left
// edge. Random values belong outside draw, or the three copies would differ.
void StripCanvas::Wrapped(const std::function<void(float dx)>& draw) {
  for (float dx : {-float(width_), 0.0f, float(width_)}) draw(dx);
}

void StripCanvas::FillBand(float top, float bottom, std::vector<engine::GradientStop> stops) {
  FillVertical(painter_, {-float(margin_), top}, {float(width_ + margin_), bottom}, std::move(stops));
}

void StripCanvas::Blur(float sigma) {
  // The margins hold what lies beyond each seam, so the blur reads across it; once the margin
  // pixels themselves are blurred they are cut off.
  engine::GaussianBlur(canvas_, sigma);
}

Image StripCanvas::Finish() const {
  Image out(width_, height_);
  // The negative offset puts canvas column margin_ at output column 0.
  out.CopyFrom(canvas_, -margin_, 0);
  return out;
}

engine::ValueNoise TileableNoise(std::uint32_t seed, float cellSize, int octaves, int period, float gain) {
  // A whole number of cells must fill the period: 2048 / 300 rounds to 7 cells of about 292.6
  // pixels.
  const int cells = std::max(1, int(std::lround(float(period) / cellSize)));
  engine::NoiseSettings settings;
  settings.seed = seed;
  settings.cellSize = float(period) / float(cells);
  settings.octaves = octaves;
  settings.gain = gain;
  // Doubling keeps the cell count whole in each octave (7, 14, 28), so they all repeat with the
  // period.
  settings.lacunarity = 2.0f;
  settings.periodCellsX = cells;
  return engine::ValueNoise(settings);
}

float RidgeY(const engine::ValueNoise& noise, float x, float baseY, float amplitude) {
  return baseY - amplitude * noise.At({x, 0.0f});
}

std::vector<glm::vec2> Ridge(const engine::ValueNoise& noise, int width, float baseY, float amplitude,
                             float bottom, float step, int margin) {
  std::vector<glm::vec2> outline;
  const float from = -float(margin);
  const float to = float(width + margin);
  outline.push_back({from, bottom});
  for (float x = from; x < to; x += step) {
    // Sample inside one period so negative x reads the same as its wrapped partner.
    const float wrapped = std::fmod(x + float(width) * 4.0f, float(width));
    // For width 1536, x = -40 is sampled at 1496. The added four widths keep the remainder
    // positive, so the margin must stay below that.
    outline.push_back({x, RidgeY(noise, wrapped, baseY, amplitude)});
  }
  // The loop stops short of the right end, so this point closes the edge exactly even when step
  // doesn't divide the span.
  outline.push_back({to, RidgeY(noise, std::fmod(to, float(width)), baseY, amplitude)});
  outline.push_back({to, bottom});
  return outline;
}

// An xorshift step whose low 24 bits, divided by 2^24, give a fraction below 1. Results depend on
// call order, so an added call shifts every later value.
float Scatter::Range(float lo, float hi) {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return lo + (hi - lo) * float(state_ & 0xFFFFFF) / float(0x1000000);
}

void SoftDot(engine::Painter& painter, glm::vec2 center, float radius, const Color& color) {
  // Alpha falls to 45% by about a third of the radius, then trails off to nothing.
  painter.FillCircle(center, radius,
                     engine::Paint::Radial(center, radius, {{0.0f, color}, {0.35f, color.WithAlpha(color.a * 0.45f)},
                                                            {1.0f, color.WithAlpha(0.0f)}}));
}

void FadeTop(engine::Image& image, int rows) {
  for (int y = 0; y < std::min(rows, image.Height()); ++y) {
    // Smoothstep: with 8 rows, row 0 keeps nothing, row 2 about 0.16 and row 4 half. A picture
    // shorter than rows ends partway through the fade.
    const float t = float(y) / float(rows);
    const float keep = t * t * (3.0f - 2.0f * t);
    // One row keeps the same share of every alpha: work out each of the 256 once.
    std::array<std::uint8_t, 256> faded;
    for (int a = 0; a < 256; ++a) faded[std::size_t(a)] = std::uint8_t(std::lround(float(a) * keep));
    std::uint8_t* pixel = image.PixelAt(0, y);
    for (int x = 0; x < image.Width(); ++x, pixel += 4) pixel[3] = faded[pixel[3]];
  }
}

void FillVertical(engine::Painter& painter, glm::vec2 min, glm::vec2 max, std::vector<engine::GradientStop> stops) {
  // Both gradient points share x = 0, so colour varies with y alone.
  painter.FillRect(min, max, engine::Paint::Linear({0.0f, min.y}, {0.0f, max.y}, std::move(stops)));
}

}  // namespace arena_art
