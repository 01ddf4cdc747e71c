#pragma once
// Walks the fighter at the equipped weapon's speed, turns it to face its walking direction, keeps
// the class-wide facing flag, runs the dash and its cooldown and the short invulnerability after
// it. On the fighter's root object beside its physics body.

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine
class WeaponProperties;

class CharacterManager : public engine::Behaviour {
  ENGINE_COMPONENT(CharacterManager)

 public:
  static constexpr float kDashForce = 2000.0f;  // newtons while the dash pushes
  // A dash, an evasion and SetInvulnerableTime keep enemies from starting attacks this long.
  static constexpr float kDashInvulnerableSeconds = 1.0f;

  float speedX = 0.0f;            // world units per second when walking
  float speed = 0.0f;             // world units per second, signed by direction
  float invulnerableTime = 0.0f;  // seconds
  float dashCooldown = 0.0f;      // seconds
  float _dashCooldown = 0.0f;     // seconds
  bool startDashCooldown = false;
  bool applyDashForce = false;
  bool isRunning = false;
  static inline bool facingRight = true;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<WeaponProperties> weaponProperties;

  // The fighter's CharacterManager: the stored one, or the one found in the scene.
  static CharacterManager* Instance();
  static bool FacingRight() { return facingRight; }

  // Bound to the on-screen controls.
  void WalkLeft();
  void WalkRight();
  void StopMoving();
  void Dash();
  void SetInvulnerableTime();
  void Flip();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  bool InIdleState() const;
  void MovePlayer(float playerSpeed);
  void DashCooldown(bool _cooldown);
  static inline engine::Ref<CharacterManager> instance;
  // Tests start every run from fresh class-wide state.
  friend void ResetGameClassState();
};
