#pragma once
// The transform of a user-interface object: a rectangle placed by anchors in its parent's
// rectangle, a pivot and a size. It is a Transform like any other, so game code that reads or
// moves a widget's position (or its children's) works as on any scene object; the world position
// of a widget is in screen pixels, y up, because the canvas at the root is scaled and placed so.
//
// The local position is the truth for where the pivot stands. The anchors matter when the parent's
// rectangle changes size or the anchors, pivot or size change: the local position then moves so
// that the anchored position (the pivot's offset from the anchor point) stays as it was.

#include <glm/glm.hpp>

#include "engine/core/transform.h"
#include "engine/ui/ui_roles.h"

namespace engine {

// An axis-aligned rectangle in a transform's local space, pixels of its canvas.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
  }
};

class RectTransform : public Transform {
  ENGINE_COMPONENT(RectTransform)

 public:
  RectTransform() { AddRoles(ui::kRectTransformRole); }
  // Takes the local pose of a plain transform (an object turned into a user-interface one).
  explicit RectTransform(const Transform& pose) : Transform(pose) { AddRoles(ui::kRectTransformRole); }
  // The transform as a rectangle, or null: cheaper than a cast.
  static RectTransform* Of(Transform* t) {
    return t && (t->roles() & ui::kRectTransformRole) ? static_cast<RectTransform*>(t) : nullptr;
  }
  static const RectTransform* Of(const Transform* t) {
    return t && (t->roles() & ui::kRectTransformRole) ? static_cast<const RectTransform*>(t) : nullptr;
  }
  RectTransform(const RectTransform& other);

  // Anchors are fractions 0-1 of the parent's rectangle; apart they stretch this rectangle.
  glm::vec2 anchorMin() const { return anchorMin_; }
  void anchorMin(glm::vec2 value);
  glm::vec2 anchorMax() const { return anchorMax_; }
  void anchorMax(glm::vec2 value);
  // Fractions 0-1 of this rectangle; the point the local position places.
  glm::vec2 pivot() const { return pivot_; }
  void pivot(glm::vec2 value);
  // Size beyond the stretch of the anchors, in canvas pixels (the plain size when they meet).
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(glm::vec2 value);
  // The pivot's offset from the anchor point, in canvas pixels.
  glm::vec2 anchoredPosition() const;
  void anchoredPosition(glm::vec2 value);

  // This rectangle in local space (the pivot at the origin).
  Rect rect() const;
  // The rectangle of the parent when it is a user-interface one, else an empty one at the origin.
  Rect parentRect() const;
  // The four corners in world space (screen pixels): bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(glm::vec3 corners[4]) const;
  // Whether a screen point lies inside the rectangle as it is drawn (rotation and scale included).
  bool ContainsScreenPoint(glm::vec2 point) const;

  // Brings this rectangle and every user-interface descendant up to date with their parents'
  // sizes; the user-interface system runs it once a frame and after every change of geometry.
  void Relayout();

 private:
  glm::vec2 AnchorReference() const;

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 sizeDelta_{100.0f};
  // The anchor point the local position was last placed against, and under which parent.
  glm::vec2 reference_{0.0f};
  const Transform* referenceParent_ = nullptr;
  bool hasReference_ = false;
};

}  // namespace engine
