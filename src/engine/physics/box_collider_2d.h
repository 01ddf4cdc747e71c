#pragma once
// A rectangle collider: the fighters' bodies, the arena ground, hit boxes.

#include <glm/glm.hpp>

#include "engine/physics/collider_2d.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  ENGINE_COMPONENT(BoxCollider2D)

 public:
  // Width and height in the object's local space (scaled with it), world units.
  const glm::vec2& size() const { return size_; }
  void size(const glm::vec2& value);

 protected:
  detail::ShapeSpec WorldShape() const override;

 private:
  glm::vec2 size_{1.0f};
};

}  // namespace engine
