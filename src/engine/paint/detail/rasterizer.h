#pragma once
// Scanline coverage of filled contours, shared by the painter's fills and glows: 16 sub-scanlines
// per pixel row, each with exact horizontal coverage, so edges get smooth alpha in both axes.

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/paint/path.h"

namespace engine::detail {

// A box of whole pixels, half-open: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

PixelBox Intersect(const PixelBox& a, const PixelBox& b);
// The pixels the contours can touch (points in pixel space).
PixelBox BoundsOf(const std::vector<std::vector<glm::vec2>>& contours);

// Receives one row: coverage[i] in 0..1 belongs to pixel (x0 + i, y), for x0 <= x < x1.
using CoverageRow = std::function<void(int y, int x0, int x1, const float* coverage)>;

// Calls emit for each row of clip that the contours touch, top to bottom.
void Rasterize(const std::vector<std::vector<glm::vec2>>& contours, const PixelBox& clip,
               FillRule rule, const CoverageRow& emit);

}  // namespace engine::detail
