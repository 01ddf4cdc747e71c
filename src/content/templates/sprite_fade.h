#pragma once
// Lets a leftover picture (a blood stain on the ground) lie for a while, then fades it out and
// removes its object. On the stain templates' roots.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

class SpriteFade : public engine::Behaviour {
  ENGINE_COMPONENT(SpriteFade)

 public:
  float holdSeconds = 8.0f;
  float fadeSeconds = 4.0f;

  void Awake() override;
  // Every frame, on game time.
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> picture;
  float startAlpha = 1.0f;
  float age = 0.0f;
  bool gone = false;
};
