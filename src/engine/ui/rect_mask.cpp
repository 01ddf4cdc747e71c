/*
 * Computes a mask's clip rectangle from its world corners, and provides the overlap and point
 * tests for such rectangles.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

ClipRect IntersectClip(const ClipRect& a, const ClipRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  // Rectangles that do not meet would give a negative size: x spans 0-10 and 20-30 give 10 - 20,
  // stored as width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool ClipContains(const ClipRect& clip, glm::vec2 point) {
  return point.x >= clip.x && point.y >= clip.y && point.x <= clip.x + clip.z && point.y <= clip.y + clip.w;
}

ClipRect RectMask::ScreenClip() const {
  const auto* rect = dynamic_cast<const RectTransform*>(transform());
  if (!rect) return {0, 0, 0, 0};
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return {lo, hi - lo};
}

}  // namespace engine::ui
