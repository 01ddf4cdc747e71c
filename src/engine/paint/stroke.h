#pragma once
// Turns a polyline with a width into a fillable outline: every segment, join and cap becomes a
// Positive contour, so the non-zero fill paints their union once, without seams or double alpha.
// Trails, blade edges, outlines of HUD icons and cracks in rock use it through the painter.

#include <glm/vec2.hpp>
#include <span>

#include "engine/paint/path.h"

namespace engine {

enum class LineJoin { Round, Miter, Bevel };
enum class LineCap { Butt, Round, Square };

struct StrokeStyle {
  float width = 1.0f;  // full width, in path units
  LineJoin join = LineJoin::Round;
  LineCap cap = LineCap::Round;
  // A miter longer than this many half-widths falls back to a bevel.
  float miterLimit = 4.0f;
  bool closed = false;  // joins the last point back to the first (no caps then)
};

// Appends the stroke outline of the polyline to out. Repeated points are ignored; a single point
// draws a dot with round or square caps and nothing with butt caps.
void AppendStroke(Path& out, std::span<const glm::vec2> points, const StrokeStyle& style,
                  float tolerance = Path::kDefaultTolerance);

}  // namespace engine
