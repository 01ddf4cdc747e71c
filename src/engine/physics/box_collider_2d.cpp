/*
 * Supplies the world-space rectangle from which Collider2D builds its fixture; changing the size
 * marks the collider for its next sync.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

void BoxCollider2D::size(const glm::vec2& value) {
  size_ = value;
  ShapeChanged();
}

detail::ShapeSpec BoxCollider2D::WorldShape() const {
  const Transform& t = *transform();
  const glm::vec3 scale = t.lossyScale();
  detail::ShapeSpec shape;
  shape.circle = false;
  shape.centre = glm::vec2(t.TransformPoint({offset().x, offset().y, 0.0f}));
  // A mirrored scale still gives positive extents: width 2 at scale -3 yields a half width of 3.
  shape.halfSize = 0.5f * glm::abs(size_ * glm::vec2(scale.x, scale.y));
  shape.angle = glm::radians(t.eulerAngles().z);
  return shape;
}

}  // namespace engine
