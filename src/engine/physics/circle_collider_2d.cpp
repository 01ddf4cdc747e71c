/*
 * Supplies the world-space circle from which Collider2D builds its fixture; changing the radius
 * marks the collider for its next sync.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

void CircleCollider2D::radius(float value) {
  radius_ = value;
  ShapeChanged();
}

detail::ShapeSpec CircleCollider2D::WorldShape() const {
  const Transform& t = *transform();
  const glm::vec3 scale = t.lossyScale();
  detail::ShapeSpec shape;
  shape.circle = true;
  shape.centre = glm::vec2(t.TransformPoint({offset().x, offset().y, 0.0f}));
  // The shape stays round under uneven scale: radius 0.5 at scale (2, -3) becomes 1.5.
  shape.radius = std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y));
  return shape;
}

}  // namespace engine
