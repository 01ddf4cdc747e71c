#pragma once
// An axis-aligned box given by centre and half extents, in world units: sprite and renderer
// bounds. Scenery code reads size.x as a sprite's width.

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size on each axis

  glm::vec3 size() const { return extents * 2.0f; }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  bool Contains(const glm::vec3& p) const {
    const glm::vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
  }
};

}  // namespace engine
