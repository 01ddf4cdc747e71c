#pragma once
// A 2D point light: it brightens lit materials within its radius around its object's position.
// It shines while enabled on an active object, so switching the object or the component off is
// how optional lights are turned off.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render_frame.h"

namespace engine {

class RenderSystem;

class Light2D : public Component {
  ENGINE_COMPONENT(Light2D)

 public:
  Light2D() = default;
  Light2D(const Light2D& other);
  ~Light2D() override;

  // RGB 0..1.
  const glm::vec3& color() const { return color_; }
  void color(const glm::vec3& value) { color_ = value; }
  float intensity() const { return intensity_; }
  void intensity(float value) { intensity_ = value < 0.0f ? 0.0f : value; }
  // World units; nothing is lit beyond it.
  float radius() const { return radius_; }
  void radius(float value) { radius_ = value > 0.0f ? value : radius_; }
  // Exponent of the fall from full light at the centre to none at the radius (1 is linear).
  float falloff() const { return falloff_; }
  void falloff(float value) { falloff_ = value > 0.0f ? value : falloff_; }

  // Shining this frame: enabled on an active object and registered with the render system.
  bool shining() const { return registeredWith_ != nullptr; }
  PointLight ToPointLight() const;

  void OnEngineActiveChanged(bool active) override;

 private:
  glm::vec3 color_{1.0f};
  float intensity_ = 1.0f;
  float radius_ = 5.0f;
  float falloff_ = 1.0f;
  RenderSystem* registeredWith_ = nullptr;
};

}  // namespace engine
