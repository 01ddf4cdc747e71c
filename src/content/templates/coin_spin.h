#pragma once
// Spins a dropped coin's picture about its upright axis (its width follows a cosine, the face
// darkening as it turns edge-on) and flashes the glint child now and then. On the coin's picture
// object, apart from its colliders, so the trigger keeps its size.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

class CoinSpin : public engine::Behaviour {
  ENGINE_COMPONENT(CoinSpin)

 public:
  float turnsPerSecond = 0.8f;
  float glintInterval = 1.6f;  // seconds between two flashes of the glint
  engine::Ref<engine::GameObject> glint;

  void Awake() override;
  // Every frame, on game time.
  void Update() override;

 private:
  engine::Ref<engine::SpriteRenderer> face;
  engine::Ref<engine::SpriteRenderer> glintRenderer;
  float clock = 0.0f;
};
