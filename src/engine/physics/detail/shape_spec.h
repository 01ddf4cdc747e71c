#pragma once
// The geometry of one collider, described either in world space or in its body's space; the
// colliders fill it in and the physics world turns it into a Box2D shape.

#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace engine::detail {

struct ShapeSpec {
  bool circle = false;
  glm::vec2 centre{0.0f};
  glm::vec2 halfSize{0.5f};  // boxes, world units
  float angle = 0.0f;        // boxes, radians
  float radius = 0.5f;       // circles, world units

  // Compared to tell whether a fixture needs a new shape.
  std::array<float, 5> Key() const {
    return circle ? std::array<float, 5>{centre.x, centre.y, radius, 0.0f, 0.0f}
                  : std::array<float, 5>{centre.x, centre.y, halfSize.x, halfSize.y, angle};
  }
};

// Where a body lies in the world: the origin of its shapes' space.
struct BodyFrame {
  glm::vec2 position{0.0f};
  float angle = 0.0f;  // radians

  ShapeSpec ToLocal(const ShapeSpec& world) const {
    ShapeSpec local = world;
    const glm::vec2 d = world.centre - position;
    const float c = std::cos(angle), s = std::sin(angle);
    local.centre = {c * d.x + s * d.y, -s * d.x + c * d.y};
    local.angle = world.angle - angle;
    return local;
  }
};

}  // namespace engine::detail
