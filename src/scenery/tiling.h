#pragma once
// Keeps a strip of ground or sky endless: when the camera's view comes within offsetX of the
// sprite's right or left edge, a copy of the object is placed beside it on that side, and the
// copy goes on tiling outward. On each tiled strip, beside its sprite renderer.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace engine

class Tiling : public engine::Behaviour {
  ENGINE_COMPONENT(Tiling)

 public:
  int offsetX = 3;
  bool hasARightBuddy = false;
  bool hasALeftBuddy = false;

 private:
  float spriteWidth = 0.0f;  // world units
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::SpriteRenderer> sRenderer;

 public:
  // When created.
  void Awake() override;
  // Before the first frame.
  void Start() override;
  // Every frame, scaled frame time.
  void Update() override;

  float SpriteWidth() const { return spriteWidth; }

 private:
  // +1 places the copy on the right, -1 on the left.
  void MakeNewBuddy(int rightOrLeft);
};
