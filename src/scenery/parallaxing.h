#pragma once
// Moves the scenery layers every frame by the camera's sideways movement, each in proportion to
// its depth (the negated z of its position), with smoothing. The layer tagged "Background" follows
// the camera its own way and creeps away from the view when the view nears one of its edges.
// On the arena's scenery root; the layer list and the rates are scene data.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "vocabulary/names.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace engine

class Parallaxing : public engine::Behaviour {
  ENGINE_COMPONENT(Parallaxing)

 public:
  static constexpr const char* kBackgroundTag = vocabulary::tags::kBackground;
  // World units per second at which the "Background" layer creeps at an edge of the view.
  static constexpr float kEdgeCreep = 0.05f;

  std::vector<engine::Ref<engine::Transform>> backgrounds;

 private:
  std::vector<float> parallaxScales;

 public:
  float smoothing = 0.0f;            // world units per second a layer moves toward its place
  float backgroundSmoothing = 0.0f;  // the same for the background

 private:
  engine::Ref<engine::Transform> cameraTransform;
  engine::Ref<engine::Camera> mainCamera;
  glm::vec3 previousCamPos{0.0f};
  engine::Ref<engine::SpriteRenderer> backgroundSpriteRenderer;
  float backgroundSpriteWidth = 0.0f;  // world units

 public:
  int offsetX = 0;

  // When created.
  void Awake() override;
  // Before the first frame.
  void Start() override;
  // Every frame, scaled frame time.
  void Update() override;

  const std::vector<float>& ParallaxScales() const { return parallaxScales; }
  float BackgroundSpriteWidth() const { return backgroundSpriteWidth; }
};
