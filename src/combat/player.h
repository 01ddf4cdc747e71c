#pragma once
// The fighter's health: every enemy blow ends in DamagePlayer, which blocks by facing and weapon
// type or takes the hit (blood, sparks, shake, overlay, sounds), updates the health bar and, at
// zero, ends the match. Also the two operations the defence button is bound to. On the root.

#include <string>

#include "engine/core/behaviour.h"
#include "persistence/save.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine
class AttackSystem;
class CameraShake;
class GameplaySoundEventsHandler;
class StatusIndicator;
class StyleScore;
class WeaponProperties;

struct PlayerStats {
  int maxHealth = 100;

  int curHealth() const { return _curHealth; }
  void curHealth(int value);
  void Init() { curHealth(maxHealth); }

 private:
  int _curHealth = 0;
};

class Player : public engine::Behaviour {
  ENGINE_COMPONENT(Player)

 public:
  PlayerStats stats;
  // The health bar; a scene reference that may be left empty.
  engine::Ref<StatusIndicator> statusIndicator;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<AttackSystem> attackSystem;
  engine::Ref<WeaponProperties> weaponProperties;
  engine::Ref<engine::Animator> anim;
  ::Save loadedData;
  engine::Ref<StyleScore> styleScore;
  engine::Ref<GameplaySoundEventsHandler> soundEventsHandler;
  engine::Ref<engine::GameObject> DamageUI;
  float camShakeAmt = 0.1f;  // world units
  engine::Ref<CameraShake> camShake;
  engine::Ref<engine::GameObject> damageBloodParticles;
  engine::Ref<engine::GameObject> bloodBurstParticles;
  engine::Ref<engine::Transform> damageBloodParticlesPosition;
  engine::Ref<engine::GameObject> sparksParticles;

  // Enemy blows that reached the fighter, blocked or not, those of them blocked and those struck
  // at his back: the match's figures for the balance measures.
  int blowsReceived = 0;
  int blowsBlocked = 0;
  int blowsFromBehind = 0;

  static constexpr float kHitShakeSeconds = 0.1f;
  static constexpr float kGameOverDelaySeconds = 1.0f;
  // In the "Tutorial" scene health never falls below this share of maxHealth.
  static constexpr int kTutorialHealthFloorPercent = 20;

  // An enemy's blow: its damage, the attacking enemy's object and whether it can be blocked.
  void DamagePlayer(int damage, engine::GameObject* enemy, bool unblockable);
  void DefenceMoveWrapper();
  void ResetDefenceMoveWrapper();

  void Awake() override;
  void Start() override;

 private:
  void TakeHit(int damage, engine::GameObject* enemy);
  void ShowBlock();
  void Die();
  void PlaySound(const std::string& name);
  void ShakeCamera();
};
