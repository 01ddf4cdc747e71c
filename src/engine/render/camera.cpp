/*
 * Builds a world-to-clip matrix from the object's position, its roll and the orthographic size,
 * and derives both point conversions from it, so they stay inverses of each other. Activation adds
 * the camera to the render system, and deactivation or destruction removes it. main() searches the
 * scene instead and does not depend on that registration.
 */
#include "engine/render/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
bool Usable(const Camera* camera) { return camera && camera->isActiveAndEnabled(); }

// Measures where the rotation sends the x axis: a quarter turn gives (0, 1, 0), and atan2(1, 0) is
// pi / 2.
float RollRadians(const Transform& t) {
  const glm::vec3 right = t.rotation() * glm::vec3(1, 0, 0);
  return std::atan2(right.y, right.x);
}
}  // namespace

void Camera::orthographicSize(float value) {
  // Also refuses NaN. WorldToClip divides by this size, so zero must never be stored.
  if (!(value > 0.0f)) {
    DefaultLog().Warning("Camera: orthographic size must be above 0; kept " + std::to_string(orthographicSize_));
    return;
  }
  orthographicSize_ = value;
}

Camera::Camera(const Camera& other)
    : Component(other), orthographicSize_(other.orthographicSize_), backgroundColor_(other.backgroundColor_) {}

Camera::~Camera() {
  if (registeredWith_) registeredWith_->RemoveCamera(this);
}

void Camera::OnEngineActiveChanged(bool active) {
  if (active && !registeredWith_) {
    registeredWith_ = RenderSystem::Of(engine());
    if (registeredWith_) registeredWith_->AddCamera(this);
  } else if (!active && registeredWith_) {
    registeredWith_->RemoveCamera(this);
    // Reset so that the destructor does not remove the camera twice and a later activation adds it
    // again.
    registeredWith_ = nullptr;
  }
}

Camera* Camera::main(Engine& engine) {
  for (GameObject* object : engine.FindGameObjectsWithTag(kMainCameraTag))
    for (Camera* camera : object->GetComponents<Camera>())
      if (Usable(camera)) return camera;
  for (Camera* camera : engine.FindObjectsOfType<Camera>())
    if (Usable(camera)) return camera;
  return nullptr;
}

float Camera::HalfViewWidth(const Screen& screen) const { return orthographicSize_ * screen.aspect(); }

glm::mat4 Camera::WorldToClip(const Screen& screen) const {
  const glm::vec3 position = transform()->position();
  // GLM multiplies on the right, so a point is moved first, then unrolled, then scaled. With size
  // 5, aspect 1.6 and an unrolled camera at (2, 1), the point (10, 6) becomes (8, 5), then (1, 1),
  // the top-right corner.
  glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / HalfViewWidth(screen), 1.0f / orthographicSize_, 1.0f));
  m = glm::rotate(m, -RollRadians(*transform()), glm::vec3(0, 0, 1));
  return glm::translate(m, glm::vec3(-position.x, -position.y, 0.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const Screen& screen) const {
  const glm::vec4 clip = WorldToClip(screen) * glm::vec4(world.x, world.y, 0.0f, 1.0f);
  return glm::vec3((clip.x + 1.0f) * 0.5f * float(screen.width), (clip.y + 1.0f) * 0.5f * float(screen.height),
                   world.z - transform()->position().z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint, const Screen& screen) const {
  const glm::vec4 clip(screenPoint.x / float(screen.width) * 2.0f - 1.0f,
                       screenPoint.y / float(screen.height) * 2.0f - 1.0f, 0.0f, 1.0f);
  // The matrix is affine, so w stays 1 and no perspective divide is needed.
  const glm::vec4 world = glm::inverse(WorldToClip(screen)) * clip;
  return glm::vec3(world.x, world.y, transform()->position().z + screenPoint.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return WorldToScreenPoint(world, CurrentScreen(engine()));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
  return ScreenToWorldPoint(screenPoint, CurrentScreen(engine()));
}

}  // namespace engine
