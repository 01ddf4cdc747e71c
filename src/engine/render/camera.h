#pragma once
// The orthographic camera that looks at the world along +z. Its object's position places the
// view (rotation about z rolls it); orthographicSize is half the view's height in world units and
// the width follows the screen's aspect, so a wider window shows more of the world sideways.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/draw_source.h"

namespace engine {

class Engine;
class RenderSystem;

class Camera : public Component {
  ENGINE_COMPONENT(Camera)

 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  // A copy is registered with the render system by its own activation, never by the original's.
  Camera(const Camera& other);
  ~Camera() override;

  // Half the view height, world units (greater than 0).
  float orthographicSize() const { return orthographicSize_; }
  void orthographicSize(float value);
  // Cleared to before anything is drawn (RGBA 0..1).
  const glm::vec4& backgroundColor() const { return backgroundColor_; }
  void backgroundColor(const glm::vec4& value) { backgroundColor_ = value; }

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled
  // camera on an active object, else null. It searches the scene (a behaviour asks once, maybe
  // before the camera has come on); the render system's own frame reads the cameras it holds.
  static Camera* main(Engine& engine);

  // Half the view width for a screen: orthographicSize * width / height.
  float HalfViewWidth(const Screen& screen) const;
  // World x, y (z ignored) to clip space -1..1.
  glm::mat4 WorldToClip(const Screen& screen) const;
  // Pixels with y up and the origin at the bottom-left; z is the world z minus the camera's.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const Screen& screen) const;
  // The inverse; the point's z is taken as the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint, const Screen& screen) const;
  // The same against the render system's current screen (1280x720 without one).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

  void OnEngineActiveChanged(bool active) override;

 private:
  RenderSystem* registeredWith_ = nullptr;
  float orthographicSize_ = 5.0f;
  glm::vec4 backgroundColor_{0.1f, 0.1f, 0.12f, 1.0f};
};

}  // namespace engine
