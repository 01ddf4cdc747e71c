#pragma once
// The fighter's combat controller: turns swipes into steps of the weapon's combo table, chains
// them inside each step's window, breaks lapsed combos, lands blows on the enemies in the hit box
// and runs the weapon type's defence move (block, parry, evasion). Every weapon template carries
// one; the copy in the fighter's main hand becomes the class-wide instance.

#include <string>
#include <vector>

#include "combat/attack_characteristics.h"
#include "engine/core/behaviour.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Animator;
class Rigidbody2D;
}  // namespace engine
class CharacterManager;
class Enemy;
class StyleScore;
class Swipe;
class WeaponProperties;

class AttackSystem : public engine::Behaviour {
  ENGINE_COMPONENT(AttackSystem)

 public:
  static constexpr int kEmptyTableEntries = 9;
  static constexpr int kStyleScorePerHit = 100;
  static constexpr float kParryCooldownSeconds = 3.0f;
  static constexpr int kParryDamage = 100;
  static constexpr float kEvasionCooldownSeconds = 1.5f;
  static constexpr int kEvasionDamage = 50;
  static constexpr float kEvasionInvulnerableSeconds = 1.0f;
  // Newtons of the evasion's push, growing with the enemies slipped past.
  static constexpr int kEvasionBasePush = 800;
  static constexpr int kEvasionPushPerEnemy = 200;

  std::vector<AttackCharacteristics> allCombos = std::vector<AttackCharacteristics>(kEmptyTableEntries);
  AttackCharacteristics currentCombo;
  std::vector<AttackCharacteristics> curCombo;
  bool canAttack = true;
  bool isBlocking = false;
  bool applyAttackStepForce = false;
  bool applyEvasionStepForce = false;
  bool inAir = false;
  bool parryCooldown = false;
  bool evasionCooldown = false;
  bool startAttack = false;
  bool comboIsInterrupted = false;
  bool comboIsFinished = false;
  float attackRangeX = 0.0f;  // world units: width of the hit box in front of the fighter
  float attackRangeY = 0.0f;  // world units: its height
  float duration = 0.0f;      // seconds
  float timer = 0.0f;         // seconds
  float parryTimer = 0.0f;    // seconds
  float evasionTimer = 0.0f;  // seconds
  int currentAttackCounter = 0;
  int amtOfEnemies = 0;
  std::string comboIndexIdentifier;
  static inline engine::Ref<AttackSystem> instance;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<CharacterManager> characterManager;
  engine::LayerMask whatIsEnemies = 0;
  engine::Ref<engine::Transform> attackPos;
  engine::Ref<Swipe> swipeControls;
  engine::Ref<WeaponProperties> weaponProperties;
  engine::Ref<StyleScore> styleScore;

  static AttackSystem* Instance() { return instance.get(); }

  // Animation events (relayed by AnimationEventsHandler).
  void ApplyDamage();
  void ApplyAttackJumpForce();
  // The defence button, through Player.
  void ActivateDefenceMove();
  void ResetDefenceMove();

  void Awake() override;
  void Start() override;
  // Every frame: swipes, the waiting step, cooldown timers, combo windows.
  void Update() override;
  // Every physics step: starts the waiting step and applies the step and evasion pushes.
  void FixedUpdate() override;
  // After the frame's animation: an attack trigger never outlives its frame.
  void LateUpdate() override;

 private:
  struct EnemyInReach {
    engine::Ref<Enemy> enemy;
    bool facingLeft = false;
    engine::Ref<engine::Rigidbody2D> body;
  };

  void SwipeControl(const std::string& swipeName);
  void ChooseCombo();
  void ChangeCombo(const std::string& swipe);
  void ChangeCombo(int index);
  void AttackAnimation();
  void StartComboTimer(int attackIndex);
  void ResetComboState();
  void AddStepForce(bool typeOfForce, float forceX, float forceY);
  void DefenceMove(const std::string& nameOfAnimTrigger, float& timer, float cooldownTime, bool& typeOfCooldown,
                   int amountOfDamage);
  // The enemies whose colliders lie in the hit box, in query order; other colliders on the
  // enemies' layer are passed over.
  std::vector<EnemyInReach> EnemiesInHitBox();
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
};
