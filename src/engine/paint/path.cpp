/*
 * Builds the contours of a path, flattening curves into polygons as they are added. CircleSegments
 * picks how many edges a curve needs for a tolerance, and the radius helpers push vertices outward
 * so the polygon keeps the curve's area. Closed shapes pass through AddOriented, which fixes their
 * direction by the sign of SignedArea2, while AddPolygon and AddPath keep the direction they are
 * given. The open_ flag says whether LineTo may extend the last contour; adding a finished shape
 * clears it, so a later LineTo starts a new contour.
 */
#include "engine/paint/path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine {

// Twice the enclosed area by the shoelace sum, with the last point joined back to the first. The
// order (0,0), (1,0), (1,1), (0,1) gives +2 and its reverse -2, so turning from +x toward +y is
// positive.
float SignedArea2(std::span<const glm::vec2> contour) {
  float sum = 0.0f;
  for (std::size_t i = 0; i < contour.size(); ++i) {
    const glm::vec2 a = contour[i];
    const glm::vec2 b = contour[(i + 1) % contour.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

int CircleSegments(float radius, float tolerance) {
  constexpr int kMinSegments = 8;
  constexpr int kMaxSegments = 1024;
  if (!(radius > tolerance) || !(tolerance > 0.0f)) return kMinSegments;
  // A chord spanning the angle step strays from the arc by radius * (1 - cos(step / 2)); this
  // solves for the step where that equals the tolerance. Radius 10 with tolerance 0.1 gives a step
  // of about 0.283 and 23 segments.
  const float step = 2.0f * std::acos(1.0f - tolerance / radius);
  const int n = int(std::ceil(2.0f * std::numbers::pi_v<float> / step));
  return std::clamp(n, kMinSegments, kMaxSegments);
}

namespace {
// Puts the vertices of a flattened arc slightly outside the true radius so the polygon encloses
// the same area as the curve; summed coverage then matches the true shape.
float AreaTrueRadius(float radius, float step) {
  // A triangle of the polygon has area R * R * sin(step) / 2 and the circle's slice radius *
  // radius * step / 2; equating them gives this R. With 8 segments the vertices move out by about
  // 5 percent.
  return step > 1e-6f ? radius * std::sqrt(step / std::sin(step)) : radius;
}

// The same for an open arc of n steps whose end points stay on the true radius, so it meets the
// straight sides of a capsule or rounded rectangle exactly: only the inner vertices move out.
float ArcInnerRadius(float radius, float step, int n) {
  const float s = std::sin(step);
  if (n < 2 || !(s > 1e-6f)) return radius;
  // The arc is a fan of n triangles: the two at the ends have one side on the true radius and one
  // on the inner radius R, the other n - 2 have both on R. Matching the sector's area gives (n -
  // 2) s R² + 2 radius s R = radius² n step, solved for its positive root. With n = 2 the square
  // term vanishes, and with n = 1 there is no inner vertex to move.
  const float target = radius * radius * float(n) * step;
  if (n == 2) return target / (2.0f * radius * s);
  const float a = float(n - 2) * s;
  const float b = 2.0f * radius * s;
  return (-b + std::sqrt(b * b + 4.0f * a * target)) / (2.0f * a);
}
}  // namespace

void Path::MoveTo(glm::vec2 point) {
  contours_.push_back({point});
  open_ = true;
}

void Path::LineTo(glm::vec2 point) {
  if (!open_) {
    MoveTo(point);
    return;
  }
  contours_.back().push_back(point);
}

void Path::Close() { open_ = false; }

void Path::AddPolygon(std::span<const glm::vec2> points) {
  if (points.size() < 3) return;
  contours_.emplace_back(points.begin(), points.end());
  open_ = false;
}

void Path::AddOriented(std::vector<glm::vec2> contour, Winding winding) {
  if (contour.size() < 3) return;
  const float area = SignedArea2(contour);
  // Reverses when the sign and the requested winding disagree: area -2 with Positive, or +2 with
  // the other winding. Zero area counts as positive.
  if ((area < 0.0f) == (winding == Winding::Positive)) std::reverse(contour.begin(), contour.end());
  contours_.push_back(std::move(contour));
  open_ = false;
}

void Path::AddRect(glm::vec2 min, glm::vec2 max, Winding winding) {
  AddOriented({min, {max.x, min.y}, max, {min.x, max.y}}, winding);
}

void Path::AddArc(std::vector<glm::vec2>& out, glm::vec2 center, float radius, float from, float to,
                  float tolerance) const {
  const float sweep = to - from;
  const int full = CircleSegments(radius, tolerance);
  // The arc gets its share of a full circle's segments, rounded up: a quarter of 23 is 5.75, so 6.
  // Both end points are emitted, n + 1 in all.
  const int n = std::max(1, int(std::ceil(float(full) * std::abs(sweep) /
                                          (2.0f * std::numbers::pi_v<float>))));
  const float inner = ArcInnerRadius(radius, std::abs(sweep) / float(n), n);
  for (int i = 0; i <= n; ++i) {
    const float t = from + sweep * float(i) / float(n);
    const float r = i == 0 || i == n ? radius : inner;
    out.push_back(center + r * glm::vec2(std::cos(t), std::sin(t)));
  }
}

void Path::AddCircle(glm::vec2 center, float radius, Winding winding, float tolerance) {
  AddEllipse(center, {radius, radius}, 0.0f, winding, tolerance);
}

void Path::AddEllipse(glm::vec2 center, glm::vec2 radii, float rotation, Winding winding,
                      float tolerance) {
  if (!(radii.x > 0.0f) || !(radii.y > 0.0f)) return;
  // The larger radius sets the count, so the flatter sides stay within tolerance too.
  const int n = CircleSegments(std::max(radii.x, radii.y), tolerance);
  const float k = AreaTrueRadius(1.0f, 2.0f * std::numbers::pi_v<float> / float(n));
  const float c = std::cos(rotation);
  const float s = std::sin(rotation);
  std::vector<glm::vec2> contour;
  contour.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    const float t = 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
    const glm::vec2 p(k * radii.x * std::cos(t), k * radii.y * std::sin(t));
    contour.push_back(center + glm::vec2(p.x * c - p.y * s, p.x * s + p.y * c));
  }
  AddOriented(std::move(contour), winding);
}

void Path::AddRoundedRect(glm::vec2 min, glm::vec2 max, float radius, Winding winding,
                          float tolerance) {
  if (!(max.x > min.x) || !(max.y > min.y)) return;
  // Corners cannot exceed half the shorter side: a 100 by 40 rectangle asked for radius 30 gets
  // 20, and its short sides become half circles.
  const float r = std::clamp(radius, 0.0f, 0.5f * std::min(max.x - min.x, max.y - min.y));
  if (r <= 0.0f) {
    AddRect(min, max, winding);
    return;
  }
  constexpr float kQuarter = 0.5f * std::numbers::pi_v<float>;
  std::vector<glm::vec2> contour;
  AddArc(contour, {max.x - r, min.y + r}, r, -kQuarter, 0.0f, tolerance);
  AddArc(contour, {max.x - r, max.y - r}, r, 0.0f, kQuarter, tolerance);
  AddArc(contour, {min.x + r, max.y - r}, r, kQuarter, 2.0f * kQuarter, tolerance);
  AddArc(contour, {min.x + r, min.y + r}, r, 2.0f * kQuarter, 3.0f * kQuarter, tolerance);
  AddOriented(std::move(contour), winding);
}

void Path::AddCapsule(glm::vec2 a, glm::vec2 b, float radius, Winding winding, float tolerance) {
  if (!(radius > 0.0f)) return;
  const glm::vec2 d = b - a;
  // Ends closer than about 1e-6 give no usable direction for the angle, so the capsule becomes a
  // circle.
  if (glm::dot(d, d) < 1e-12f) {
    AddCircle(a, radius, winding, tolerance);
    return;
  }
  const float angle = std::atan2(d.y, d.x);
  constexpr float kHalf = 0.5f * std::numbers::pi_v<float>;
  std::vector<glm::vec2> contour;
  // Each cap is a half circle starting and ending square to the axis. The straight sides need no
  // points of their own: they are the edge from the first arc to the second and the closing edge.
  AddArc(contour, b, radius, angle - kHalf, angle + kHalf, tolerance);
  AddArc(contour, a, radius, angle + kHalf, angle + 3.0f * kHalf, tolerance);
  AddOriented(std::move(contour), winding);
}

void Path::AddPath(const Path& other) {
  contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
  // The last contour now came from other, and a following LineTo must not extend it.
  open_ = false;
}

}  // namespace engine
