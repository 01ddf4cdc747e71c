/*
 * Recomputes size and centring from the parent's current rectangle on each layout call.
 */
#include "engine/ui/bounded_fitter.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui {

void BoundedFitter::ApplyLayout(UiSystem&) {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  const glm::vec2 room = glm::max(rect->parentRect().size - 2.0f * margin_, glm::vec2(0.0f));
  SetAnchors(*rect, glm::vec2(0.5f), glm::vec2(0.5f));
  SetSizeDelta(*rect, glm::min(room, maxSize_));
  // A pivot of (0, 0) at 800 x 600 gives (-400, -300), putting the centre in the middle.
  SetAnchoredPosition(*rect, (rect->pivot() - glm::vec2(0.5f)) * rect->sizeDelta());
}

}  // namespace engine::ui
