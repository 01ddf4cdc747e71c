/*
 * Blends a rectangle's anchors, position and size from a list of placements. Both ways of filling
 * the list keep it sorted by aspect, because PlacementFor finds the neighbours by binary search.
 * ApplyLayout computes the current screen's aspect and writes the blended result to the rectangle.
 */
#include "engine/ui/aspect_anchors.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void AspectAnchors::placements(std::vector<AspectPlacement> value) {
  placements_ = std::move(value);
  std::stable_sort(placements_.begin(), placements_.end(),
                   [](const AspectPlacement& a, const AspectPlacement& b) { return a.aspect < b.aspect; });
}

void AspectAnchors::AddPlacement(const AspectPlacement& placement) {
  // Inserts after equal aspects, which matches the stable sort above: duplicates stay in the order
  // given.
  auto at = std::upper_bound(placements_.begin(), placements_.end(), placement.aspect,
                             [](float aspect, const AspectPlacement& p) { return aspect < p.aspect; });
  placements_.insert(at, placement);
}

AspectPlacement AspectAnchors::PlacementFor(float aspect) const {
  if (placements_.empty()) return {};
  if (aspect <= placements_.front().aspect) return placements_.front();
  if (aspect >= placements_.back().aspect) return placements_.back();
  // The end checks leave the aspect strictly inside the range, so `upper` is neither the first
  // element nor the end.
  auto upper = std::upper_bound(placements_.begin(), placements_.end(), aspect,
                                [](float a, const AspectPlacement& p) { return a < p.aspect; });
  const AspectPlacement& hi = *upper;
  const AspectPlacement& lo = *(upper - 1);
  // Between 4:3 and 16:9, a 16:10 screen gets (1.6 - 1.333) / 0.444 = 0.6.
  const float t = hi.aspect > lo.aspect ? (aspect - lo.aspect) / (hi.aspect - lo.aspect) : 0.0f;
  AspectPlacement out;
  out.aspect = aspect;
  out.anchorMin = glm::mix(lo.anchorMin, hi.anchorMin, t);
  out.anchorMax = glm::mix(lo.anchorMax, hi.anchorMax, t);
  out.anchoredPosition = glm::mix(lo.anchoredPosition, hi.anchoredPosition, t);
  out.sizeDelta = glm::mix(lo.sizeDelta, hi.sizeDelta, t);
  return out;
}

void AspectAnchors::ApplyLayout(UiSystem& ui) {
  RectTransform* rect = rectTransform();
  // An empty list leaves the rectangle as it is instead of applying the default placement.
  if (!rect || placements_.empty()) return;
  const glm::vec2 screen = ui.screenSize();
  if (screen.y <= 0.0f) return;
  const AspectPlacement p = PlacementFor(screen.x / screen.y);
  SetAnchors(*rect, p.anchorMin, p.anchorMax);
  SetSizeDelta(*rect, p.sizeDelta);
  SetAnchoredPosition(*rect, p.anchoredPosition);
}

}  // namespace engine::ui
