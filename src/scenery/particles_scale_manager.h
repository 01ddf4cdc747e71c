#pragma once
// Mirrors an effect object every frame to the side the player's fighter faces, so a trail or a
// burst that belongs to the fighter points the way he looks.

#include "engine/core/behaviour.h"

class ParticlesScaleManager : public engine::Behaviour {
  ENGINE_COMPONENT(ParticlesScaleManager)

 public:
  void Update() override;
};
