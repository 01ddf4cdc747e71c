/*
 * Runs the tutorial as a state machine on popUpIndex: each unpaused frame calls the step function
 * for the current number, and most of these move the number on once the fighter, a swipe or a
 * timer meets the lesson. Steps without a function, and those that just bring up a card or halt
 * time, wait for ChangeIndex. The steps share waitTime as countdown, hideUI as the cards' switch,
 * and animHandler's animationIsFinished, which a step clears after using it so that the next
 * lesson waits for a strike of its own. Lessons change the time scale through SetTimeScale, which
 * yields to an open pause.
 */
#include "match/tutorial_manager.h"

#include <glm/glm.hpp>

#include "combat/animation_events_handler.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "combat/swipe.h"
#include "enemies/coin_behaviour.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/wave_spawner.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "match/game_master.h"
#include "match/pause_menu.h"
#include "persistence/profile.h"
#include "vocabulary/names.h"

void TutorialManager::Start() {
  // The starting waitTime is kept as the full length; steps count waitTime down and refill it from
  // _waitTime.
  _waitTime = waitTime;
  if (engine::GameObject* fighter = character.get()) {
    characterManager = fighter->GetComponent<CharacterManager>();
    attackSys = fighter->GetComponentInChildren<AttackSystem>(true);
    animHandler = fighter->GetComponentInChildren<AnimationEventsHandler>(true);
    // The fighter's own controller sits beside its animation events, not on the weapon.
    engine::Animator* fighterAnimator = animHandler ? animHandler->GetComponent<engine::Animator>() : nullptr;
    anim = fighterAnimator ? fighterAnimator : fighter->GetComponentInChildren<engine::Animator>(true);
  } else {
    log().Warning("TutorialManager: no character referenced");
  }
  if (GameMaster* master = GameMaster::gm.get())
    spawner = master->GetComponent<WaveSpawner>();
  else
    log().Warning("TutorialManager: no GameMaster in the scene");
}

// Escape comes first, so the cards and the paused_ test already see this frame's pause. RunStep
// comes after the cards are shown, so a step it moves on to gets its card on the next frame.
void TutorialManager::Update() {
  UpdatePauseKey();
  ShowCurrentPopUp();
  if (paused_) return;
  RunStep();
  HoldEnemyWhileCardUp();
}

// A search cut off during its wait would leave this flag set, and StepBlockButton would then start
// no new one.
void TutorialManager::OnDisable() { searchRetryPending_ = false; }

void TutorialManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) PauseTutorial();
}

void TutorialManager::OnApplicationPause(bool pausing) {
  if (!pausing) PauseTutorial();
}

void TutorialManager::ChangeIndex() { popUpIndex += 1; }

void TutorialManager::HideUI() { hideUI = true; }

void TutorialManager::PauseTutorial() {
  // Pausing again while paused would save the frozen scale 0, and resuming would then leave time
  // stopped.
  if (paused_ || ToggledThisFrame()) return;
  paused_ = true;
  toggledFrame_ = time().frameCount();
  scaleBeforePause_ = time().timeScale();
  engine().time().timeScale(0.0f);
  if (pauseCard) pauseCard->SetActive(true);
  // Hides the lesson's card at once instead of on the next Update.
  ShowCurrentPopUp();
}

void TutorialManager::ResumeTutorial() {
  if (!paused_ || ToggledThisFrame()) return;
  paused_ = false;
  toggledFrame_ = time().frameCount();
  if (pauseCard) pauseCard->SetActive(false);
  // The saved scale goes back, not 1: a pause taken in slow motion returns to 0.001, one taken
  // during a halt returns to 0.
  engine().time().timeScale(scaleBeforePause_);
  ShowCurrentPopUp();
}

void TutorialManager::SkipTutorial() {
  // Set directly, since SetTimeScale refuses to start time while paused_ is true, which it is when
  // the skip comes from the pause card.
  engine().time().timeScale(1.0f);
  Profile::TutorialEnded(engine());
  engine().LoadScene(vocabulary::scenes::kMainMenu);
}

bool TutorialManager::ToggledThisFrame() const { return toggledFrame_ == time().frameCount(); }

void TutorialManager::UpdatePauseKey() {
  if (!engine::Input::Of(engine()).GetKeyDown(engine::KeyCode::Escape)) return;
  if (paused_)
    ResumeTutorial();
  else
    PauseTutorial();
}

// An index outside popUps, such as one past the last card, leaves all of them hidden.
void TutorialManager::ShowCurrentPopUp() {
  for (std::size_t i = 0; i < popUps.size(); ++i)
    if (engine::GameObject* popUp = popUps[i].get()) popUp->SetActive(int(i) == popUpIndex && !hideUI && !paused_);
}

void TutorialManager::RunStep() {
  // Catches every change of step, whether made by a lesson or by ChangeIndex. stepSeen_ starts at
  // -1, so step 0 is entered too.
  if (popUpIndex != stepSeen_) {
    stepSeen_ = popUpIndex;
    EnterStep(popUpIndex);
  }
  // The watch covers the steps before the coin step as well, because the coin may drop and be
  // picked up before step 13 is reached.
  if (popUpIndex >= 9 && popUpIndex <= kCoinStep) WatchForCoin();
  switch (popUpIndex) {
    case 1: StepWalk(); break;
    case 2: StepDash(); break;
    case 3: StepStatusBar(); break;
    case 4: StepBlockButton(); break;
    case kBlockStep: StepBlock(); break;
    case kSwipeUpStep:
    case kFirstAttackStep: StepFirstAttack(); break;
    case 8: StepSwipeDown(); break;
    case 9: StepSwipeTowardEnemy(); break;
    case kCoinStep: StepWaitForCoin(); break;
    case 14: StepBackToSpeed(); break;
    default: break;  // waits for ChangeIndex
  }
}

void TutorialManager::EnterStep(int step) {
  // The attack lessons wait for an attack of their own: a finish left from the dash lesson would
  // skip them.
  if (step == kBlockStep) {
    blockDone_ = false;
    ResetAttackAnimationFinished();
  }
}

// The countdown starts with the first running frame and then goes on even when the fighter stands,
// because waitTime no longer equals _waitTime. The step ends once the time is used up and the
// fighter has stopped: with a wait of 2 seconds, running for 3 and then stopping ends it on the
// stop.
void TutorialManager::StepWalk() {
  Highlight(1, kMovementButtons);
  if (!Present(bool(characterManager), "CharacterManager")) return;
  const bool running = characterManager->isRunning;
  if (running || waitTime != _waitTime) waitTime -= time().deltaTime();
  if (!running && waitTime <= 0.0f) {
    hideUI = false;
    waitTime = _waitTime;
    popUpIndex = 2;
  }
}

void TutorialManager::StepDash() {
  Highlight(2, kDashButton);
  if (!Present(bool(characterManager), "CharacterManager")) return;
  if (characterManager->startDashCooldown) popUpIndex = 3;
}

// When the time is up the card is shown and the wait refilled, but the step stays at 3 until
// ChangeIndex is called.
void TutorialManager::StepStatusBar() {
  Highlight(3, kStatusBar);
  waitTime -= time().deltaTime();
  if (waitTime <= 0.0f) {
    hideUI = false;
    waitTime = _waitTime;
  }
}

// Once the wait has run out, waitTime stays at or below 0, so each frame goes on to the spawner
// and the search until SearchForEnemy finds the enemy near its target. That refills waitTime and
// stops time, and with no time passing this step then returns early until ChangeIndex.
void TutorialManager::StepBlockButton() {
  Highlight(4, kBlockButton);
  waitTime -= time().deltaTime();
  if (waitTime > 0.0f) return;
  // Spawn points are narrowed just before the spawner is switched on, and left alone once an enemy
  // is there.
  if (!FoundEnemy()) SpawnAhead();
  SetSpawnerAndAttacks(true, true);
  // While no enemy exists one search waits to retry; more would pile up a chain every frame.
  if (!searchRetryPending_) StartCoroutine(SearchForEnemy());
}

void TutorialManager::StepBlock() {
  SetTimeScale(1.0f);
  // Once the blow is blocked the fighter may strike, and a strike already answers the swipe lesson.
  if (blockDone_) {
    if (AttackAnimationFinished()) {
      // A strike already finished here moves the tutorial from step 5 straight to 8, passing over
      // 6 and 7.
      StepFirstAttack();
      return;
    }
  } else if (Present(bool(attackSys), "AttackSystem")) {
    // Repeated each frame until the block succeeds, so the fighter cannot strike the enemy instead
    // of blocking it.
    attackSys->canAttack = false;
  }
  if (!Present(bool(anim), "fighter animator")) return;
  if (!anim->GetCurrentStateInfo(0).IsName(kBlockHurtingState)) return;
  Enemy* enemy = FoundEnemy();
  if (!enemy) return;
  hideUI = false;
  AllowAttacks();
  // Keeps the enemy from striking again during the swipe lessons. HoldEnemyWhileCardUp only raises
  // countdowns, so it leaves this longer one alone.
  enemy->AttackCooldownTime = kHarmlessAttackCooldown;
  if (Present(bool(characterManager), "CharacterManager")) {
    RestoreDashReload();
    characterManager->speedX = 0.0f;
  }
  // Cleared on the first blocked frame only: the blocked state can last several frames, and
  // clearing on each would lose a strike finished in between.
  if (!blockDone_) ResetAttackAnimationFinished();
  blockDone_ = true;
}

void TutorialManager::StepFirstAttack() {
  if (!AttackAnimationFinished()) return;
  hideUI = false;
  // Nearly stops the fight while the next card is read: at 0.001 one second of game time takes
  // 1000 real seconds.
  SetTimeScale(kSlowMotion);
  AllowAttacks();
  CloseCombo();
  ResetAttackAnimationFinished();
  popUpIndex = 8;
}

void TutorialManager::StepSwipeDown() {
  Swipe* swipe = attackSys ? attackSys->swipeControls.get() : nullptr;
  // The right swipe brings time back to full speed so that its strike can play out; the finished
  // animation below then slows it again for the next lesson.
  if (Present(swipe != nullptr, "swipe recognizer") && swipe->swipeDown) SetTimeScale(1.0f);
  if (!AttackAnimationFinished()) return;
  ResetAttackAnimationFinished();
  AllowAttacks();
  CloseCombo();
  SetTimeScale(kSlowMotion);
  popUpIndex = 9;
}

void TutorialManager::StepSwipeTowardEnemy() {
  Swipe* swipe = attackSys ? attackSys->swipeControls.get() : nullptr;
  Enemy* enemy = FoundEnemy();
  if (Present(swipe != nullptr, "swipe recognizer") && enemy && character) {
    const float enemyX = enemy->transform()->position().x;
    const float fighterX = character->transform()->position().x;
    // Only a swipe toward the enemy's side counts: with the enemy at x 5 and the fighter at x 2, a
    // right swipe restores speed and a left one does not. At equal x neither does.
    if ((swipe->swipeRight && enemyX > fighterX) || (swipe->swipeLeft && enemyX < fighterX)) SetTimeScale(1.0f);
  }
  if (!AttackAnimationFinished()) return;
  ResetAttackAnimationFinished();
  AllowAttacks();
  // No further enemies come from the spawner from here on, while the fighter can still attack.
  SetSpawnerAndAttacks(false, true);
  if (Present(bool(characterManager), "CharacterManager")) {
    characterManager->speedX = kSpeedAfterFight;
    RestoreDashReload();
  }
  Enemy::changeToDropCoin = kSureCoinDrop;
  popUpIndex = 10;
}

void TutorialManager::StepWaitForCoin() {
  // Counts once the coin has been taken, or when there is none to take (no enemy left to drop one).
  const bool coinLies = engine().FindObjectOfType<CoinBehaviour>() != nullptr;
  const bool nothingToTake = !engine().FindWithTag(vocabulary::tags::kEnemy);
  if (!coinLies && (coinSeen_ || nothingToTake)) waitTime -= time().deltaTime();
  // The step does not advance by itself. With time at 0 the wait stays used up, so the halt is
  // renewed each frame until ChangeIndex leads to step 14.
  if (waitTime <= 0.0f) {
    hideUI = false;
    SetTimeScale(0.0f);
  }
}

// Lasts one frame: it ends the coin step's halt and refills the wait.
void TutorialManager::StepBackToSpeed() {
  SetTimeScale(1.0f);
  waitTime = _waitTime;
  popUpIndex = 15;
}

void TutorialManager::WatchForCoin() {
  if (engine().FindObjectOfType<CoinBehaviour>()) coinSeen_ = true;
}

void TutorialManager::CloseCombo() {
  if (!attackSys) return;
  attackSys->currentAttackCounter = 0;
  attackSys->comboIsFinished = true;
  attackSys->timer = 0.0f;
  attackSys->duration = 0.0f;
}

void TutorialManager::RestoreDashReload() {
  if (characterManager) characterManager->dashCooldown = characterManager->_dashCooldown;
}

// Narrows the spawner to the points on the side the fighter faces. At x 2 facing right, points at
// -8, 5 and 9 leave 5 and 9; facing left they leave -8.
void TutorialManager::SpawnAhead() {
  if (!spawner || !character) return;
  // The full list is copied once, before the first narrowing, so that a later call with the
  // fighter turned round can choose from all points again.
  if (allSpawnPoints_.empty()) allSpawnPoints_ = spawner->spawnPoints;
  const float x = character->transform()->position().x;
  const bool facingRight = CharacterManager::FacingRight();
  std::vector<engine::Ref<engine::Transform>> ahead;
  for (const engine::Ref<engine::Transform>& point : allSpawnPoints_)
    if (point && (point->position().x > x) == facingRight) ahead.push_back(point);
  // With no point on that side the full list is used, so the spawner is not left without points.
  spawner->spawnPoints = ahead.empty() ? allSpawnPoints_ : ahead;
}

bool TutorialManager::CardUp() const {
  if (hideUI || popUpIndex < 0 || popUpIndex >= int(popUps.size())) return false;
  const engine::GameObject* popUp = popUps[std::size_t(popUpIndex)].get();
  return popUp && popUp->activeSelf();
}

void TutorialManager::HoldEnemyWhileCardUp() {
  if (!CardUp()) return;
  // Raises a countdown that has begun to run back to its full length; longer ones stay as they
  // are.
  for (Enemy* enemy : engine().FindObjectsOfType<Enemy>())
    if (enemy->AttackCooldownTime < enemy->_AttackCooldownTime) enemy->AttackCooldownTime = enemy->_AttackCooldownTime;
}

void TutorialManager::Highlight(int layer, const char* trigger) {
  if (!Present(bool(UIanim), "interface animator")) return;
  UIanim->SetLayerWeight(layer, 1.0f);
  UIanim->SetTrigger(trigger);
}

void TutorialManager::SetTimeScale(float scale) {
  // The lessons that keep time running must not run the match on under an open pause menu.
  if (scale != 0.0f && PausedByMenu()) return;
  engine().time().timeScale(scale);
}

bool TutorialManager::PausedByMenu() const {
  if (paused_) return true;
  const GameMaster* master = GameMaster::gm.get();
  const PauseMenu* menu = master ? master->pauseMenue.get() : nullptr;
  return menu && menu->pauseMenuUI && menu->pauseMenuUI->activeInHierarchy();
}

void TutorialManager::SetSpawnerAndAttacks(bool spawnerOn, bool attacksOn) {
  if (Present(bool(spawner), "WaveSpawner")) spawner->enabled(spawnerOn);
  if (Present(bool(attackSys), "AttackSystem")) attackSys->enabled(attacksOn);
}

bool TutorialManager::AttackAnimationFinished() {
  return Present(bool(animHandler), "AnimationEventsHandler") && animHandler->animationIsFinished;
}

void TutorialManager::ResetAttackAnimationFinished() {
  if (animHandler) animHandler->animationIsFinished = false;
}

void TutorialManager::AllowAttacks() {
  if (attackSys) attackSys->canAttack = true;
}

Enemy* TutorialManager::FoundEnemy() {
  // A living enemy from an earlier search is reused; a dead or vanished one leads to a new look by
  // tag.
  if (Enemy* enemy = enemyScript.get(); enemy && !enemy->dead()) return enemy;
  engine::GameObject* found = engine().FindWithTag(vocabulary::tags::kEnemy);
  if (!found) return nullptr;
  enemyObject = found;
  enemyScript = found->GetComponent<Enemy>();
  return enemyScript.get();
}

// Waits until an enemy exists, measures its distance once and ends. If the enemy is still too far
// away, StepBlockButton starts another search on a later frame.
engine::Routine TutorialManager::SearchForEnemy() {
  engine::GameObject* found = engine().FindWithTag(vocabulary::tags::kEnemy);
  while (!found) {
    searchRetryPending_ = true;
    co_await engine::WaitForSeconds(kEnemySearchRetrySeconds);
    searchRetryPending_ = false;
    found = engine().FindWithTag(vocabulary::tags::kEnemy);
  }
  enemyObject = found;
  enemyScript = found->GetComponent<Enemy>();
  Enemy* enemy = enemyScript.get();
  if (!enemy) co_return;
  EnemyAI* ai = enemy->enemyAI ? enemy->enemyAI.get() : found->GetComponent<EnemyAI>();
  engine::Transform* target = ai ? ai->target.get() : nullptr;
  if (!target) co_return;
  const glm::vec3 from = found->transform()->position();
  const glm::vec3 to = target->position();
  // Measured in the x and y plane, leaving out depth: an enemy at (0, 1) with its target at (4, 4)
  // is 5 away, within the halt distance of 6.
  const float distance = glm::distance(glm::vec2(from), glm::vec2(to));
  if (distance <= kHaltDistance && distance != 0.0f) {
    // Refilled before the halt, so StepBlockButton sees time left and stops searching while the
    // card is up.
    waitTime = _waitTime;
    hideUI = false;
    SetTimeScale(0.0f);
  }
}

bool TutorialManager::Present(bool present, const char* what) {
  // insert reports true only for a name not yet in the set, so steps asking for the same piece
  // share one warning.
  if (!present && reported_.insert(what).second) log().Warning(std::string("TutorialManager: no ") + what);
  return present;
}

ENGINE_OPERATIONS(TutorialManager) {
  ops.Add("ChangeIndex", &TutorialManager::ChangeIndex);
  ops.Add("HideUI", &TutorialManager::HideUI);
  ops.Add("PauseTutorial", &TutorialManager::PauseTutorial);
  ops.Add("ResumeTutorial", &TutorialManager::ResumeTutorial);
  ops.Add("SkipTutorial", &TutorialManager::SkipTutorial);
}
