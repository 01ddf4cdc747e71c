/*
 * Derives a rectangle from its parent's rectangle, anchors, pivot and size, and keeps its local
 * position in step. Every geometry setter ends in Relayout, which compares the anchor point with
 * the remembered one, shifts the local position by the difference and descends into the children.
 */
#include "engine/ui/rect_transform.h"

namespace engine {

// The remembered anchor point and parent are left out, so the copy's first Relayout keeps the
// local position it was given.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_) {}

void RectTransform::anchorMin(glm::vec2 value) {
  anchorMin_ = value;
  Relayout();
}

void RectTransform::anchorMax(glm::vec2 value) {
  anchorMax_ = value;
  Relayout();
}

void RectTransform::pivot(glm::vec2 value) {
  pivot_ = value;
  Relayout();
}

void RectTransform::sizeDelta(glm::vec2 value) {
  sizeDelta_ = value;
  Relayout();
}

glm::vec2 RectTransform::anchoredPosition() const { return glm::vec2(localPosition()) - AnchorReference(); }

void RectTransform::anchoredPosition(glm::vec2 value) {
  const glm::vec2 reference = AnchorReference();
  localPosition(glm::vec3(reference + value, localPosition().z));
  // Remembering the new anchor point here keeps the next Relayout from shifting the rectangle a
  // second time.
  reference_ = reference;
  referenceParent_ = parent();
  hasReference_ = true;
}

Rect RectTransform::parentRect() const {
  if (const RectTransform* p = Of(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  const Rect outer = parentRect();
  // With a parent 400 wide, anchors at 0.25 and 0.75 and a size delta of 20, the width is 400 *
  // 0.5 + 20 = 220.
  const glm::vec2 size = outer.size * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_ * size, size};
}

glm::vec2 RectTransform::AnchorReference() const {
  const Rect outer = parentRect();
  return outer.min + outer.size * glm::mix(anchorMin_, anchorMax_, pivot_);
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
  const Rect r = rect();
  const glm::vec2 max = r.max();
  corners[0] = TransformPoint({r.min.x, r.min.y, 0.0f});
  corners[1] = TransformPoint({r.min.x, max.y, 0.0f});
  corners[2] = TransformPoint({max.x, max.y, 0.0f});
  corners[3] = TransformPoint({max.x, r.min.y, 0.0f});
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
  const glm::vec3 local = InverseTransformPoint({point, 0.0f});
  return rect().Contains(glm::vec2(local));
}

void RectTransform::Relayout() {
  const glm::vec2 reference = AnchorReference();
  // A new parent (or a fresh copy) keeps the local position it was given; only a parent that
  // changed size, or anchors and pivot that moved, carry the rectangle along.
  if (hasReference_ && referenceParent_ == parent() && reference != reference_) {
    // If a right-anchored rectangle's parent grows so that the anchor moves from 200 to 300, a
    // local x of 190 becomes 290 and the anchored x stays -10.
    const glm::vec3 local = localPosition();
    localPosition(glm::vec3(glm::vec2(local) + reference - reference_, local.z));
  }
  reference_ = reference;
  referenceParent_ = parent();
  hasReference_ = true;
  for (Transform* child : children())
    if (RectTransform* rect = Of(child)) rect->Relayout();
}

}  // namespace engine
