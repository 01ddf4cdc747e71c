#pragma once
// Leads the first launch through the controls: shows one pop-up per step, pulses the control it
// teaches through the tutorial interface's animator, watches the fighter until the lesson is done,
// and runs the fight lessons (the lone enemy, slow motion, the halts, the sure coin). On the
// tutorial interface's object in the "Tutorial" scene; its pop-ups' buttons call ChangeIndex and
// HideUI. It also keeps its own pause card (the pause button, Escape, focus loss), which returns to
// whatever the lesson was doing: running, slow motion or a halt.

#include <cstdint>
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
  static constexpr float kSpeedAfterFight = 10.0f;            // world units per second
  static constexpr int kSureCoinDrop = 3;
  static constexpr int kBlockStep = 5;
  static constexpr int kSwipeUpStep = 6;
  static constexpr int kFirstAttackStep = 7;
  static constexpr int kCoinStep = 13;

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
  // The tutorial's pause card, shown by PauseTutorial; set by the interface.
  engine::Ref<engine::GameObject> pauseCard;

  // Bound to the pop-ups' buttons and the interface's animation events.
  void ChangeIndex();
  void HideUI();
  // Bound to the pause button and the pause card's buttons; Escape opens and closes the card.
  void PauseTutorial();
  void ResumeTutorial();
  void SkipTutorial();
  bool paused() const { return paused_; }

  void Start() override;
  // Every frame, scaled frame time; also while paused or halted.
  void Update() override;
  void OnDisable() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool pausing) override;

 private:
  void ShowCurrentPopUp();
  void UpdatePauseKey();
  // A pause asked twice in one frame (the pause button pressed by Escape, and Escape itself)
  // counts once.
  bool ToggledThisFrame() const;
  void RunStep();
  void EnterStep(int step);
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
  bool AttackLessonDone();
  // The next swipe opens a combo of its own, whatever the last lesson's strike left open.
  void CloseCombo();
  // The dash reloads as it does in a match, whatever the lessons do to the fighter.
  void RestoreDashReload();
  // The enemy comes from where the fighter looks.
  void SpawnAhead();
  // While a card is up the enemy's attack countdown stays full.
  void HoldEnemyWhileCardUp();
  bool CardUp() const;
  void WatchForCoin();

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
  bool paused_ = false;
  float scaleBeforePause_ = 1.0f;
  std::int64_t toggledFrame_ = -1;
  bool blockDone_ = false;
  bool coinSeen_ = false;
  std::vector<engine::Ref<engine::Transform>> allSpawnPoints_;
  int stepSeen_ = -1;
  std::set<std::string> reported_;
};
