#pragma once
// Makes the fighter's falls heavier than its rises by switching the body's gravity scale every
// physics step, and gives movement back when the fighter lands after a jumping attack, or stands
// on the ground again without having left it (a blow that stopped the jump). On the fighter's
// root object beside CharacterManager.

#include "engine/core/behaviour.h"

namespace engine {
class Rigidbody2D;
}
class AttackSystem;
class CharacterManager;

class JumpCorrection : public engine::Behaviour {
  ENGINE_COMPONENT(JumpCorrection)

 public:
  float fallMultiplier = 1.0f;
  float riseMultiplier = 1.0f;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<CharacterManager> characterManager;
  engine::Ref<AttackSystem> attackSystem;

  void Awake() override;
  // Every physics step.
  void FixedUpdate() override;
  // Landing on "Ground" after a jumping attack re-enables the fighter's movement.
  void OnCollisionEnter2D(const engine::Contact2D& contact) override;
  void OnCollisionExit2D(const engine::Contact2D& contact) override;

 private:
  AttackSystem* FindAttackSystem();
  void Land();

  // "Ground" colliders the fighter touches now.
  int groundContacts_ = 0;
};
