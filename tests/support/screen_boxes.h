#pragma once
// The screen boxes of user-interface pieces, for tests that a screen's layout keeps every piece on
// the screen and clear of the others, whatever the screen's shape.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rect_transform.h"

namespace testsupport {

struct NamedBox {
  std::string name;
  glm::vec2 min, max;  // screen pixels, y up
};

inline NamedBox BoxOf(const std::string& name, const engine::Transform* piece) {
  glm::vec3 corners[4];
  static_cast<const engine::RectTransform*>(piece)->GetWorldCorners(corners);
  return {name, glm::vec2(corners[0]), glm::vec2(corners[2])};
}

// Every box inside a screen of `screen` pixels, and no two overlapping.
inline void ExpectOnScreenAndApart(const std::vector<NamedBox>& boxes, glm::vec2 screen) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const NamedBox& a = boxes[i];
    EXPECT_GE(a.min.x, 0.0f) << a.name;
    EXPECT_GE(a.min.y, 0.0f) << a.name;
    EXPECT_LE(a.max.x, screen.x) << a.name;
    EXPECT_LE(a.max.y, screen.y) << a.name;
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const NamedBox& b = boxes[j];
      const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

}  // namespace testsupport
