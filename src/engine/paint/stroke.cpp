/*
 * Builds a stroke as overlapping Positive contours: one quad per segment, then a join at each
 * inner point, then caps at both ends or one closing join. AppendStroke first drops points that
 * nearly coincide, so the directions it stores per segment are well defined, and the join and cap
 * helpers work from those unit directions. Overlap between pieces is expected and relies on the
 * path being filled with the non-zero rule.
 */
#include "engine/paint/stroke.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

namespace engine {

namespace {

glm::vec2 Normal(glm::vec2 dir) { return {-dir.y, dir.x}; }
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

void AddJoin(Path& out, glm::vec2 at, glm::vec2 d0, glm::vec2 d1, const StrokeStyle& style,
             float half, float tolerance) {
  if (style.join == LineJoin::Round) {
    out.AddCircle(at, half, Winding::Positive, tolerance);
    return;
  }
  const float turn = Cross(d0, d1);
  // Parallel or exactly opposed directions leave no wedge with any area to fill.
  if (std::abs(turn) < 1e-6f) return;
  // The gap to fill opens on the side away from the turn.
  const float side = turn > 0.0f ? -1.0f : 1.0f;
  const glm::vec2 n0 = side * Normal(d0);
  const glm::vec2 n1 = side * Normal(d1);
  const glm::vec2 p0 = at + half * n0;
  const glm::vec2 p1 = at + half * n1;
  if (style.join == LineJoin::Miter) {
    const glm::vec2 mid = n0 + n1;
    const float len = glm::length(mid);
    if (len > 1e-6f) {
      const glm::vec2 m = mid / len;
      // The tip lies half / cos(half the turn) from the point. A 90 degree turn gives 1 / 0.707 =
      // 1.414, under the default limit of 4, so the miter is kept.
      const float ratio = 1.0f / glm::dot(m, n0);
      if (ratio <= style.miterLimit) {
        out.AddOriented({at, p0, at + m * (half * ratio), p1}, Winding::Positive);
        return;
      }
    }
  }
  out.AddOriented({at, p0, p1}, Winding::Positive);
}

void AddCap(Path& out, glm::vec2 at, glm::vec2 outward, const StrokeStyle& style, float half,
            float tolerance) {
  switch (style.cap) {
    case LineCap::Butt:
      return;
    case LineCap::Round:
      out.AddCircle(at, half, Winding::Positive, tolerance);
      return;
    case LineCap::Square: {
      const glm::vec2 n = Normal(outward) * half;
      const glm::vec2 tip = at + outward * half;
      out.AddOriented({at + n, tip + n, tip - n, at - n}, Winding::Positive);
      return;
    }
  }
}

}  // namespace

void AppendStroke(Path& out, std::span<const glm::vec2> points, const StrokeStyle& style,
                  float tolerance) {
  const float half = 0.5f * style.width;
  // Written as a negated test so that a NaN width is rejected too.
  if (!(half > 0.0f) || points.empty()) return;
  std::vector<glm::vec2> pts;
  for (const glm::vec2& p : points) {
    if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
  }
  // A closed polyline that repeats its first point at the end would otherwise get a zero-length
  // closing segment, which normalize can't handle.
  if (style.closed && pts.size() > 2 && glm::distance(pts.front(), pts.back()) <= 1e-5f) {
    pts.pop_back();
  }
  if (pts.size() == 1) {
    if (style.cap == LineCap::Round) out.AddCircle(pts[0], half, Winding::Positive, tolerance);
    if (style.cap == LineCap::Square) {
      out.AddRect(pts[0] - glm::vec2(half), pts[0] + glm::vec2(half));
    }
    return;
  }
  // Tested again after the pop: A, B, A marked closed shrinks to two points and is drawn as an
  // open line with caps.
  const bool closed = style.closed && pts.size() > 2;
  const std::size_t segments = closed ? pts.size() : pts.size() - 1;
  std::vector<glm::vec2> dirs;
  for (std::size_t i = 0; i < segments; ++i) {
    const glm::vec2 a = pts[i];
    const glm::vec2 b = pts[(i + 1) % pts.size()];
    const glm::vec2 d = glm::normalize(b - a);
    dirs.push_back(d);
    const glm::vec2 n = Normal(d) * half;
    out.AddOriented({a + n, b + n, b - n, a - n}, Winding::Positive);
  }
  // For a closed square, segments is 4 and this joins points 1 to 3; point 0 is joined below.
  for (std::size_t i = 1; i < segments; ++i) {
    AddJoin(out, pts[i], dirs[i - 1], dirs[i], style, half, tolerance);
  }
  if (closed) {
    AddJoin(out, pts[0], dirs.back(), dirs.front(), style, half, tolerance);
  } else {
    AddCap(out, pts.front(), -dirs.front(), style, half, tolerance);
    AddCap(out, pts.back(), dirs.back(), style, half, tolerance);
  }
}

}  // namespace engine
