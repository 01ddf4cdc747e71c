#pragma once
// Gives the fighter's dash particles the colours of the equipped weapon's trail. On the dash
// effect, a child of the fighter's root; it looks once, when created, which is after the weapon
// copy is in the fighter's hand.

#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
}

class DashParticlesColorControl : public engine::Behaviour {
  ENGINE_COMPONENT(DashParticlesColorControl)

 public:
  void Awake() override;

 private:
  engine::Ref<engine::ParticleSystem> dashPartilces;
  engine::Ref<engine::ParticleSystem> weaponParticles;
};
