#include "combat/jump_correction.h"

#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "vocabulary/names.h"

void JumpCorrection::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  if (!rb) log().Warning("JumpCorrection: no physics body on " + gameObject()->name());
}

void JumpCorrection::FixedUpdate() {
  if (!rb) return;
  const float vy = rb->velocity().y;
  rb->gravityScale(vy < 0.0f ? fallMultiplier : vy > 0.0f ? riseMultiplier : 1.0f);
}

void JumpCorrection::OnCollisionEnter2D(const engine::Contact2D& contact) {
  if (contact.tag != vocabulary::tags::kGround) return;
  if (!attackSystem) attackSystem = GetComponentInChildren<AttackSystem>();
  if (!attackSystem || !attackSystem->inAir) return;
  if (characterManager)
    characterManager->enabled(true);
  else
    log().Warning("JumpCorrection: no CharacterManager referenced");
  attackSystem->inAir = false;
}
