/*
 * Moves a running x across the active children, anchoring and placing each one, then records the
 * row's width and optionally resizes the rectangle to it.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void HorizontalLayoutGroup::ApplyLayout(UiSystem&) {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  float x = padding_.left;
  bool first = true;
  const float anchorY = placement_ == VerticalPlacement::Top ? 1.0f : placement_ == VerticalPlacement::Bottom ? 0.0f : 0.5f;
  for (Transform* t : rect->children()) {
    auto* child = dynamic_cast<RectTransform*>(t);
    if (!child || !child->gameObject()->activeSelf()) continue;
    if (!first) x += spacing_;
    first = false;
    const glm::vec2 size = child->sizeDelta();
    const glm::vec2 pivot = child->pivot();
    SetAnchors(*child, {0.0f, anchorY}, {0.0f, anchorY});
    float y = 0.0f;
    if (placement_ == VerticalPlacement::Top) y = -padding_.top - size.y * (1.0f - pivot.y);
    if (placement_ == VerticalPlacement::Middle) y = (padding_.bottom - padding_.top) * 0.5f + (pivot.y - 0.5f) * size.y;
    if (placement_ == VerticalPlacement::Bottom) y = padding_.bottom + size.y * pivot.y;
    // The position is that of the pivot: with x at 10, width 40 and pivot 0.5 it becomes 30,
    // leaving the left edge at 10.
    SetAnchoredPosition(*child, {x + size.x * pivot.x, y});
    x += size.x;
  }
  rowWidth_ = x + padding_.right;
  if (fitWidth_) {
    // The size delta adds to the width the anchors already give: a 300 row fully stretched across
    // a 200 parent needs 100.
    const float stretch = rect->parentRect().width() * (rect->anchorMax().x - rect->anchorMin().x);
    SetSizeDelta(*rect, {rowWidth_ - stretch, rect->sizeDelta().y});
  }
}

}  // namespace engine::ui
