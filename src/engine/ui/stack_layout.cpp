/*
 * Places the active children of a rectangle in two sweeps over one list. The first gives each
 * child a line and a start along it, which settles the line count and lengths. The second needs
 * those totals for centring and line thickness, and writes each child's anchors, size and
 * position. Sizes are indexed through along and across, so one body serves columns and rows.
 * Fitting the rectangle itself comes last, from the content length.
 */
#include "engine/ui/stack_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void StackLayout::ApplyLayout(UiSystem&) {
  RectTransform* rect = rectTransform();
  if (!rect) return;
  std::vector<RectTransform*> children;
  for (Transform* t : rect->children()) {
    RectTransform* child = RectTransform::Of(t);
    if (child && child->gameObject()->activeSelf()) children.push_back(child);
  }
  const bool column = axis_ == LayoutAxis::Column;
  // Along: y for a column (measured down from the top), x for a row; across: the other one.
  const int along = column ? 1 : 0;
  const int across = column ? 0 : 1;
  const Rect own = rect->rect();
  const float startPad = column ? padding_.top : padding_.left;
  const float endPad = column ? padding_.bottom : padding_.right;
  const float acrossStart = column ? padding_.left : padding_.bottom;
  const float acrossEnd = column ? padding_.right : padding_.top;
  const float innerLength = own.size[along] - startPad - endPad;
  const float innerAcross = own.size[across] - acrossStart - acrossEnd;
  const bool divide = divide_ && !wrap_;
  const bool fit = fit_ && !wrap_;

  float share = 0.0f;
  // The empty check keeps size() - 1 from wrapping round and the division from hitting zero. With
  // an inner length of 320, spacing 10 and three children, the share is (320 - 20) / 3 = 100.
  if (divide && !children.empty()) {
    const float gaps = spacing_ * float(children.size() - 1);
    share = std::max(0.0f, (innerLength - gaps) / float(children.size()));
    if (maxExtent_ > 0.0f) share = std::min(share, maxExtent_);
  }
  auto lengthOf = [&](const RectTransform* child) { return divide ? share : child->sizeDelta()[along]; };

  // Each child's line and its start along the line.
  std::vector<int> line(children.size(), 0);
  std::vector<float> start(children.size(), 0.0f);
  std::vector<float> lineLength{0.0f};
  bool lineEmpty = true;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float length = lengthOf(children[i]);
    float at = lineEmpty ? 0.0f : lineLength.back() + spacing_;
    // A child that is first on its line stays there even when it is too long, so no line is left
    // empty. With inner length 100 and spacing 10, lengths 60, 30, 50 start at 0, 70 and then 0 on
    // a second line.
    if (wrap_ && !lineEmpty && at + length > innerLength) {
      lineLength.push_back(0.0f);
      at = 0.0f;
    }
    line[i] = int(lineLength.size()) - 1;
    start[i] = at;
    lineLength.back() = at + length;
    lineEmpty = false;
  }
  lines_ = children.empty() ? 0 : int(lineLength.size());
  // lineLength starts with one zero entry, so there is a maximum to read even without children.
  const float longest = *std::max_element(lineLength.begin(), lineLength.end());
  contentLength_ = longest + startPad + endPad;
  const float thickness =
      wrap_ && lines_ > 1 ? (innerAcross - lineSpacing() * float(lines_ - 1)) / float(lines_) : innerAcross;

  for (std::size_t i = 0; i < children.size(); ++i) {
    RectTransform* child = children[i];
    glm::vec2 size = child->sizeDelta();
    size[along] = lengthOf(child);
    if (stretchAcross_) size[across] = thickness;
    // With fit there is no lead, because innerLength still comes from the size before fitting.
    const float lead = centred_ && !fit ? std::max(0.0f, (innerLength - lineLength[std::size_t(line[i])]) * 0.5f) : 0.0f;
    const float cursor = startPad + lead + start[i];
    // Lines follow each other rightwards in a column, downwards in a row.
    const int place = column ? line[i] : lines_ - 1 - line[i];
    const float acrossOffset = acrossStart + float(place) * (thickness + lineSpacing()) + (thickness - size[across]) * 0.5f;
    const glm::vec2 pivot = child->pivot();
    // Both anchors sit on the parent's top-left corner, so sizeDelta is the child's whole size and
    // y positions run negative downwards.
    SetAnchors(*child, {0.0f, 1.0f}, {0.0f, 1.0f});
    SetSizeDelta(*child, size);
    // Rows are measured up from the bottom of the inner rectangle.
    const glm::vec2 position =
        column ? glm::vec2(acrossOffset + size.x * pivot.x, -(cursor + size.y * (1.0f - pivot.y)))
               : glm::vec2(cursor + size.x * pivot.x, -own.size.y + acrossOffset + size.y * pivot.y);
    SetAnchoredPosition(*child, position);
  }
  if (fit) {
    // The anchors already give the rectangle this much length, so sizeDelta holds only the
    // difference: content 300 in a parent of 500 with anchors 0 to 1 gives -200.
    const float stretch = rect->parentRect().size[along] * (rect->anchorMax()[along] - rect->anchorMin()[along]);
    glm::vec2 sizeDelta = rect->sizeDelta();
    sizeDelta[along] = contentLength_ - stretch;
    SetSizeDelta(*rect, sizeDelta);
  }
}

}  // namespace engine::ui
