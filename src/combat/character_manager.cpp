/*
 * The controls only set speed and flags; Update and FixedUpdate carry them out. Update turns the
 * fighter and counts down the timers, while FixedUpdate applies the dash push and then the walking
 * velocity. The facing flag is static, so AttackSystem can read it without holding a reference.
 */
#include "combat/character_manager.h"

#include "armory/weapon_properties.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "vocabulary/animator.h"

CharacterManager* CharacterManager::Instance() {
  if (!instance)
    if (engine::Engine* current = engine::Engine::Current()) instance = current->FindObjectOfType<CharacterManager>();
  return instance.get();
}

void CharacterManager::Awake() {
  anim = GetComponentInChildren<engine::Animator>();
  rb = GetComponent<engine::Rigidbody2D>();
  facingRight = true;
  // Keeps the full cooldown length, since dashCooldown itself is counted down.
  _dashCooldown = dashCooldown;
  if (!rb) log().Warning("CharacterManager: no physics body on " + gameObject()->name());
}

void CharacterManager::Start() {
  weaponProperties = GetComponentInChildren<WeaponProperties>();
  if (weaponProperties)
    speedX = weaponProperties->speed;
  else
    log().Warning("CharacterManager: no weapon in the hands of " + gameObject()->name());
}

void CharacterManager::Update() {
  if ((speed > 0.0f && !facingRight) || (speed < 0.0f && facingRight)) Flip();
  if (invulnerableTime >= 0.0f) invulnerableTime -= time().deltaTime();
  DashCooldown(startDashCooldown);
}

void CharacterManager::FixedUpdate() {
  if (applyDashForce && rb) rb->AddForce({facingRight ? kDashForce : -kDashForce, rb->velocity().y});
  MovePlayer(speed);
}

void CharacterManager::MovePlayer(float playerSpeed) {
  if (anim) anim->SetInteger(vocabulary::player_anim::kRunningState, playerSpeed != 0.0f ? 1 : 0);
  // Horizontal velocity is replaced on each physics step, while the vertical part is kept so that
  // falls and jumps go on.
  if (rb) rb->velocity({playerSpeed, rb->velocity().y});
}

// Once the count reaches zero it is refilled from the stored length, which marks the dash as ready
// again.
void CharacterManager::DashCooldown(bool _cooldown) {
  if (_cooldown) dashCooldown -= time().deltaTime();
  if (dashCooldown <= 0.0f) {
    startDashCooldown = false;
    dashCooldown = _dashCooldown;
  }
}

bool CharacterManager::InIdleState() const { return anim && anim->GetCurrentStateInfo(0).IsTag(vocabulary::player_anim::kIdleTag); }

// Speed changes only in an idle state, but isRunning is set either way and blocks the defence move
// until StopMoving.
void CharacterManager::WalkLeft() {
  if (InIdleState()) speed = -speedX;
  isRunning = true;
}

void CharacterManager::WalkRight() {
  if (InIdleState()) speed = speedX;
  isRunning = true;
}

void CharacterManager::StopMoving() {
  speed = 0.0f;
  isRunning = false;
}

void CharacterManager::Dash() {
  // Exact comparison works here because the refill copies the same stored value; any difference
  // means a cooldown is under way.
  if (dashCooldown != _dashCooldown) return;
  startDashCooldown = true;
  invulnerableTime = kDashInvulnerableSeconds;
  if (anim) anim->SetTrigger(vocabulary::player_anim::kDashing);
}

void CharacterManager::SetInvulnerableTime() { invulnerableTime = kDashInvulnerableSeconds; }

// Mirrors the whole object through its x scale, so its children, such as the weapon, turn with it.
void CharacterManager::Flip() {
  facingRight = !facingRight;
  glm::vec3 scale = transform()->localScale();
  scale.x = -scale.x;
  transform()->localScale(scale);
}

ENGINE_OPERATIONS(CharacterManager) {
  ops.Add("WalkLeft", &CharacterManager::WalkLeft);
  ops.Add("WalkRight", &CharacterManager::WalkRight);
  ops.Add("StopMoving", &CharacterManager::StopMoving);
  ops.Add("Dash", &CharacterManager::Dash);
  ops.Add("SetInvulnerableTime", &CharacterManager::SetInvulnerableTime);
  ops.Add("Flip", &CharacterManager::Flip);
}
