/*
 * Registers a light with the render system while its object is active, and copies its settings
 * into the plain values a frame carries. One pointer records the registration: activation sets it,
 * and deactivation or destruction uses it to unregister. A separate solver fits the fall-off curve
 * to a quartic.
 */
#include "engine/render/light_2d.h"

#include <array>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

// The registration is left out, so a copy registers itself when it is activated.
Light2D::Light2D(const Light2D& other)
    : Component(other),
      color_(other.color_),
      intensity_(other.intensity_),
      radius_(other.radius_),
      falloff_(other.falloff_) {}

Light2D::~Light2D() {
  if (registeredWith_) registeredWith_->RemoveLight(this);
}

void Light2D::OnEngineActiveChanged(bool active) {
  if (active && !registeredWith_) {
    registeredWith_ = RenderSystem::Of(engine());
    if (registeredWith_) registeredWith_->AddLight(this);
  } else if (!active && registeredWith_) {
    registeredWith_->RemoveLight(this);
    registeredWith_ = nullptr;
  }
}

PointLight Light2D::ToPointLight() const {
  PointLight light;
  const glm::vec3 position = transform()->position();
  light.position = glm::vec2(position.x, position.y);
  light.color = color_;
  light.intensity = intensity_;
  light.radius = radius_;
  light.falloff = falloff_;
  return light;
}

glm::vec4 FalloffPolynomial(float falloff) {
  // Normal equations of the fit: sum_j c_j / (i + j + 3) = 1 / (falloff + i + 2), i, j in 0..3.
  std::array<std::array<double, 5>, 4> m{};
  // At falloff 1 the right side is 1 / (i + 3), the same as column 0, so the solution is (1, 0, 0,
  // 0).
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = 1.0 / double(i + j + 3);
    m[i][4] = 1.0 / (double(falloff) + double(i) + 2.0);
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::abs(m[r][col]) > std::abs(m[pivot][col])) pivot = r;
    std::swap(m[col], m[pivot]);
    // Clearing the column above the pivot too leaves a diagonal matrix, so no back substitution is
    // needed.
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double k = m[r][col] / m[col][col];
      for (int c = col; c < 5; ++c) m[r][c] -= k * m[col][c];
    }
  }
  return {float(m[0][4] / m[0][0]), float(m[1][4] / m[1][1]), float(m[2][4] / m[2][2]), float(m[3][4] / m[3][3])};
}

}  // namespace engine
