#pragma once
// Switches a weapon's effect objects between the armory look (menus and the tutorial) and the
// combat look, and in combat shows the gameplay effects only while the holder plays an attack.
// Inside every weapon template.

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
}

class WeaponEffectsManager : public engine::Behaviour {
  ENGINE_COMPONENT(WeaponEffectsManager)

 public:
  engine::Ref<engine::GameObject> gameplayEffects;
  engine::Ref<engine::GameObject> armoryEffects;

  void Start() override;
  // Every frame: the gameplay effects (except those tagged "SwordGlow") follow the attack state.
  void Update() override;

 private:
  engine::Ref<engine::Animator> anim;
};
