#pragma once
// Leads the first launch through the controls: shows one pop-up per step, pulses the control it
// teaches through the tutorial interface's animator, watches the fighter until the lesson is done,
// and runs the fight lessons (the lone enemy, slow motion, the halts, the sure coin). On the
// tutorial interface's object in the "Tutorial" scene; its pop-ups' buttons call ChangeIndex and
// HideUI.

#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}
class AnimationEventsHandler;
class AttackSystem;
class CharacterManager;
class Enemy;
class WaveSpawner;

class TutorialManager : public engine::Behaviour {
  ENGINE_COMPONENT(TutorialManager)

 public:
  // The interface animator's highlight layers (1 to 4) and their triggers, by step.
  static constexpr const char* kMovementButtons = "MovementButtons";
  static constexpr const char* kDashButton = "DashButton";
  static constexpr const char* kStatusBar = "StatusBar";
  static constexpr const char* kBlockButton = "BlockButton";
  // The fighter's state after a blocked hit, on its animator's base layer.
  static constexpr const char* kBlockHurtingState = "Player_block_hurting";
  static constexpr float kSlowMotion = 0.001f;
  static constexpr float kHaltDistance = 6.0f;  // world units from the enemy to its target
  static constexpr float kEnemySearchRetrySeconds = 0.1f;
  static constexpr float kHarmlessAttackCooldown = 99999.0f;  // seconds
  static constexpr float kDashCooldownWhileFighting = 3.0f;   // seconds
  static constexpr float kDashCooldownAfterFight = 2.0f;      // seconds
  static constexpr float kSpeedAfterFight = 10.0f;            // world units per second
  static constexpr int kSureCoinDrop = 3;
  static constexpr int kFirstAttackStep = 7;

  std::vector<engine::Ref<engine::GameObject>> popUps;
  int popUpIndex = 0;
  float waitTime = 0.0f;   // seconds
  float _waitTime = 0.0f;  // seconds
  bool hideUI = false;
  engine::Ref<engine::GameObject> character;
  engine::Ref<CharacterManager> characterManager;
  engine::Ref<AttackSystem> attackSys;
  engine::Ref<AnimationEventsHandler> animHandler;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Animator> UIanim;
  engine::Ref<WaveSpawner> spawner;
  engine::Ref<engine::GameObject> enemyObject;
  engine::Ref<Enemy> enemyScript;

  // Bound to the pop-ups' buttons and the interface's animation events.
  void ChangeIndex();
  void HideUI();

  void Start() override;
  // Every frame, scaled frame time.
  void Update() override;
  void OnDisable() override;

 private:
  void ShowCurrentPopUp();
  void RunStep();
  void StepWalk();
  void StepDash();
  void StepStatusBar();
  void StepBlockButton();
  void StepBlock();
  void StepFirstAttack();
  void StepSwipeDown();
  void StepSwipeTowardEnemy();
  void StepWaitForCoin();
  void StepBackToSpeed();

  void Highlight(int layer, const char* trigger);
  void SetTimeScale(float scale);
  bool PausedByMenu() const;
  void SetSpawnerAndAttacks(bool spawnerOn, bool attacksOn);
  bool AttackAnimationFinished();
  void ResetAttackAnimationFinished();
  void AllowAttacks();
  // The enemy found by the search, or else the one in the scene now (the search may have found
  // none yet, or found one that has died since); null while there is none.
  Enemy* FoundEnemy();
  engine::Routine SearchForEnemy();
  // One log line per missing piece, however many frames ask for it.
  bool Present(bool present, const char* what);

  bool searchRetryPending_ = false;
  int stepSeen_ = -1;
  std::set<std::string> reported_;
};
