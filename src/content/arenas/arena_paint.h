#pragma once
// Helpers shared by the three arenas' painted scenery: a canvas for strips that repeat left-right
// without a seam (shapes wrap around, blurs see the far side), tileable noise, ridge outlines,
// and a deterministic scatter of positions.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/paint/image.h"
#include "engine/paint/paint.h"
#include "engine/paint/painter.h"
#include "engine/paint/value_noise.h"

namespace arena_art {

// One layer's painting with how it goes on screen.
struct LayerArt {
  engine::Image image;
  float pixelsPerUnit = 64.0f;
  glm::vec2 pivot{0.5f, 0.0f};  // x stays centred: tiling measures from the sprite's centre
  // Paints the same image again, so its texture need not keep the pixels once uploaded.
  std::function<engine::Image()> repaint;
};

// Paints a strip `width` pixels wide that repeats with that period. The canvas carries a margin
// on each side holding the neighbouring copies' pixels, so shapes and blurs cross the seam.
class StripCanvas {
 public:
  StripCanvas(int width, int height, int margin = 40);

  int width() const { return width_; }
  int height() const { return height_; }
  // The painter, translated so x = 0 is the strip's left edge.
  engine::Painter& painter() { return painter_; }
  // Calls draw(dx) for dx = -width, 0, +width: a shape drawn at x + dx shows on both sides of
  // a seam it crosses.
  void Wrapped(const std::function<void(float dx)>& draw);
  // A vertical gradient across the whole canvas, margins included.
  void FillBand(float top, float bottom, std::vector<engine::GradientStop> stops);
  void Blur(float sigma);
  int margin() const { return margin_; }
  // The strip without its margins.
  engine::Image Finish() const;

 private:
  int width_;
  int height_;
  int margin_;
  engine::Image canvas_;
  engine::Painter painter_;
};

// Noise that repeats every `period` pixels along x (the cell size is adjusted to divide it).
engine::ValueNoise TileableNoise(std::uint32_t seed, float cellSize, int octaves, int period,
                                 float gain = 0.5f);

// A closed outline from a wavy top edge y(x) = baseY - amplitude * noise down to `bottom`,
// across the canvas and its margins (x from -margin to width + margin).
std::vector<glm::vec2> Ridge(const engine::ValueNoise& noise, int width, float baseY, float amplitude,
                             float bottom, float step = 4.0f, int margin = 40);

// The top edge of Ridge at x.
float RidgeY(const engine::ValueNoise& noise, float x, float baseY, float amplitude);

// Small deterministic generator for placing trees, stars and crystals.
class Scatter {
 public:
  explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1013904223u) {}
  // Uniform in [lo, hi).
  float Range(float lo, float hi);

 private:
  std::uint32_t state_;
};

// A soft glowing dot (a star, a spark, a lit window's halo) drawn with a radial gradient.
void SoftDot(engine::Painter& painter, glm::vec2 center, float radius, const engine::Color& color);

// Fades the top `rows` rows of a picture to transparent, so a layer cut off by its picture's top
// edge melts into what lies behind it.
void FadeTop(engine::Image& image, int rows);

// Vertical gradient over a rectangle.
void FillVertical(engine::Painter& painter, glm::vec2 min, glm::vec2 max,
                  std::vector<engine::GradientStop> stops);

}  // namespace arena_art
