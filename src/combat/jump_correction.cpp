/*
 * Picks the gravity scale from the sign of the vertical velocity, while the collision callbacks
 * count the ground colliders touched. Both the physics step and a new ground contact can end a
 * jumping attack through Land, which clears inAir, so the first does the work and the other finds
 * the flag down.
 */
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
  // Exactly zero vertical speed, as when standing still, keeps the normal scale of 1.
  rb->gravityScale(vy < 0.0f ? fallMultiplier : vy > 0.0f ? riseMultiplier : 1.0f);
  // A jump whose lift was taken away before the fighter left the ground never lands: standing on
  // the ground without rising is the landing then.
  if (groundContacts_ > 0 && vy <= 0.0f) {
    AttackSystem* attacks = FindAttackSystem();
    if (attacks && attacks->inAir) Land();
  }
}

void JumpCorrection::OnCollisionEnter2D(const engine::Contact2D& contact) {
  if (contact.tag != vocabulary::tags::kGround) return;
  ++groundContacts_;
  AttackSystem* attacks = FindAttackSystem();
  if (attacks && attacks->inAir) Land();
}

void JumpCorrection::OnCollisionExit2D(const engine::Contact2D& contact) {
  if (contact.tag == vocabulary::tags::kGround && groundContacts_ > 0) --groundContacts_;
}

AttackSystem* JumpCorrection::FindAttackSystem() {
  if (!attackSystem) attackSystem = GetComponentInChildren<AttackSystem>();
  return attackSystem.get();
}

// Both callers test FindAttackSystem first, which fills attackSystem, so it is set here.
void JumpCorrection::Land() {
  if (characterManager)
    characterManager->enabled(true);
  else
    log().Warning("JumpCorrection: no CharacterManager referenced");
  attackSystem->inAir = false;
}
