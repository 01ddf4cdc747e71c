/*
 * Registers a light with the render system while it is active and hands the frame a plain snapshot
 * of its settings and position.
 */
#include "engine/render/light_2d.h"

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

// Leaves registeredWith_ null, so the copy registers itself on its own activation.
Light2D::Light2D(const Light2D& other)
    : Component(other),
      color_(other.color_),
      intensity_(other.intensity_),
      radius_(other.radius_),
      falloff_(other.falloff_) {}

Light2D::~Light2D() {
  // Removed here too, or the render system would keep a dangling pointer.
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

}  // namespace engine
