#pragma once
// An enemy fighter: its health, the decision to strike when the player is in reach, its hit on
// the player, the stun, blood and knock-back of the hits it takes, and its death (coin, kill
// score, removal). It sits on the root of every enemy template, beside EnemyAI, on layer 9.

#include <array>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"
#include "persistence/save.h"
#include "vocabulary/kinds.h"

namespace engine {
class Animator;
}
class EnemyAI;
class GameplaySoundEventsHandler;

using TypeOfEnemy = vocabulary::TypeOfEnemy;

struct EnemyStats {
  int minSpeed = 0;
  int maxSpeed = 0;
  int maxHealth = 100;
  bool unblockableAttacks = false;
  int _curHealth = 0;

  int curHealth() const { return _curHealth; }
  void curHealth(int value);
};

class Enemy : public engine::Behaviour {
  ENGINE_COMPONENT(Enemy)

 public:
  static constexpr float kAttackReach = 1.2f;  // world units
  static constexpr float kStunSeconds = 0.65f;

  EnemyStats stats;
  TypeOfEnemy typeOfEnemy = TypeOfEnemy::lightSwordsman;
  int damage = 0;
  float _AttackCooldownTime = 0.0f;  // seconds, as the two timers below
  float runTimer = 0.0f;
  float AttackCooldownTime = 0.0f;
  float attackRangeX = 0.0f;  // world units: width of the hit box at attackPos
  float attackRangeY = 0.0f;  // world units: its height
  engine::Ref<engine::Transform> attackPos;
  bool isAttacking = false;
  bool canAttack = false;
  engine::Ref<engine::GameObject> damageBloodParticles;
  engine::Ref<engine::GameObject> deathParticles;
  engine::Ref<engine::GameObject> bloodBurstParticles;
  std::array<engine::Ref<engine::GameObject>, 4> bloodStains;
  engine::Ref<engine::Transform> damageBloodParticlesPosition;
  engine::Ref<engine::GameObject> Coin;
  static inline int changeToDropCoin = 0;
  glm::vec2 dropPos{0.0f};  // world units
  engine::LayerMask whatIsPlayer = 0;
  bool canParry = false;
  bool isHurting = false;
  float stunnedDuration = 0.0f;  // seconds
  engine::Ref<engine::Animator> anim;
  engine::Ref<EnemyAI> enemyAI;
  ::Save loadedData;
  engine::Ref<GameplaySoundEventsHandler> soundEventsHandler;

  // Struck by the player's combo hits and defence moves.
  void DamageEnemy(int damage);
  // The hit frame of the attack clip (relayed by EnemyAnimationEventsHandler).
  void ApplyDamage();

  void Awake() override;
  void Update() override;

  // The killing blow has landed; the fighter goes at the end of the frame.
  bool dead() const { return dead_; }

 private:
  void EnemyAttack();
  engine::Transform* Target() const;
  void Trigger(const char* name);
  bool CurrentStateTagged(const char* tag) const;
  // A copy of an effect, stain or coin template; an empty slot spawns nothing.
  engine::GameObject* SpawnEffect(const engine::Ref<engine::GameObject>& original, const glm::vec3& position,
                                  const glm::quat& rotation);

  bool dead_ = false;
};
