/*
 * Runs the tutorial as a state machine on popUpIndex. Each Update first shows the pop-up of the
 * current index and then runs that index's step once, so a change made by a step appears on the
 * next frame. Some steps set the next index themselves; the others wait for ChangeIndex. The steps
 * share the waitTime countdown, hideUI, the time scale and the attack-finished flag, so whatever
 * one step leaves used up carries over into the next.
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
#include "match/game_master.h"
#include "match/pause_menu.h"
#include "vocabulary/names.h"

void TutorialManager::Start() {
  // Remembers the configured wait, because waitTime itself is counted down and refilled from this
  // copy.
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

void TutorialManager::Update() {
  ShowCurrentPopUp();
  RunStep();
}

// A search stopped in the middle of its wait would never clear this flag, and step 4 would then
// start no further search.
void TutorialManager::OnDisable() { searchRetryPending_ = false; }

void TutorialManager::ChangeIndex() { popUpIndex += 1; }

void TutorialManager::HideUI() { hideUI = true; }

void TutorialManager::ShowCurrentPopUp() {
  // With hideUI set no index matches, so every pop-up is off while popUpIndex keeps its place.
  for (std::size_t i = 0; i < popUps.size(); ++i)
    if (engine::GameObject* popUp = popUps[i].get()) popUp->SetActive(int(i) == popUpIndex && !hideUI);
}

void TutorialManager::RunStep() {
  // Catches a change of step from either source, a button's ChangeIndex or a step's own
  // assignment, and acts once per change. stepSeen_ starts at -1, so the first frame counts as a
  // change too.
  if (popUpIndex != stepSeen_) {
    stepSeen_ = popUpIndex;
    // The first attack lesson waits for an attack of its own: a finish left from the dash lesson
    // would skip it.
    if (popUpIndex == kFirstAttackStep) ResetAttackAnimationFinished();
  }
  switch (popUpIndex) {
    case 1: StepWalk(); break;
    case 2: StepDash(); break;
    case 3: StepStatusBar(); break;
    case 4: StepBlockButton(); break;
    case 5: StepBlock(); break;
    case kFirstAttackStep: StepFirstAttack(); break;
    case 8: StepSwipeDown(); break;
    case 9: StepSwipeTowardEnemy(); break;
    case 13: StepWaitForCoin(); break;
    case 14: StepBackToSpeed(); break;
    default: break;  // waits for ChangeIndex
  }
}

void TutorialManager::StepWalk() {
  Highlight(1, kMovementButtons);
  if (!Present(bool(characterManager), "CharacterManager")) return;
  const bool running = characterManager->isRunning;
  // The countdown starts with the first run and then goes on even when the fighter stops, since
  // waitTime no longer equals _waitTime. The lesson ends only once the time is up and the fighter
  // stands still.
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

void TutorialManager::StepStatusBar() {
  Highlight(3, kStatusBar);
  waitTime -= time().deltaTime();
  // Brings the pop-up back when the wait is over and refills the countdown, but leaves the index
  // alone: this step ends through ChangeIndex.
  if (waitTime <= 0.0f) {
    hideUI = false;
    waitTime = _waitTime;
  }
}

void TutorialManager::StepBlockButton() {
  Highlight(4, kBlockButton);
  waitTime -= time().deltaTime();
  // The countdown is not refilled here, so after it runs out the lines below run every frame until
  // the search halts the match. That halt refills waitTime, and with scaled time at 0 it stays
  // full, which keeps this step quiet until ChangeIndex.
  if (waitTime > 0.0f) return;
  SetSpawnerAndAttacks(true, true);
  // While no enemy exists one search waits to retry; more would pile up a chain every frame.
  if (!searchRetryPending_) StartCoroutine(SearchForEnemy());
}

void TutorialManager::StepBlock() {
  SetTimeScale(1.0f);
  // Attacks stay locked while the player has to block; the lock is lifted further down, in frames
  // where the blocked-hit state is playing.
  if (Present(bool(attackSys), "AttackSystem")) attackSys->canAttack = false;
  if (!Present(bool(anim), "fighter animator")) return;
  if (!anim->GetCurrentStateInfo(0).IsName(kBlockHurtingState)) return;
  Enemy* enemy = FoundEnemy();
  // Without an enemy nothing has been unlocked yet, and the next frame tries again.
  if (!enemy) return;
  hideUI = false;
  AllowAttacks();
  // Keeps the enemy from striking again during the attack lessons that follow.
  enemy->AttackCooldownTime = kHarmlessAttackCooldown;
  if (Present(bool(characterManager), "CharacterManager")) {
    characterManager->dashCooldown = kDashCooldownWhileFighting;
    characterManager->speedX = 0.0f;
  }
}

void TutorialManager::StepFirstAttack() {
  if (!AttackAnimationFinished()) return;
  hideUI = false;
  SetTimeScale(kSlowMotion);
  AllowAttacks();
  // Clears the finish just used; otherwise step 8 would take it for its own on the next frame and
  // be skipped.
  ResetAttackAnimationFinished();
  popUpIndex = 8;
}

void TutorialManager::StepSwipeDown() {
  Swipe* swipe = attackSys ? attackSys->swipeControls.get() : nullptr;
  // The swipe restores normal speed so that the attack can play out; at 0.001 one game second
  // would take 1000 real ones. Slow motion returns below once the attack has finished.
  if (Present(swipe != nullptr, "swipe recognizer") && swipe->swipeDown) SetTimeScale(1.0f);
  if (!AttackAnimationFinished()) return;
  ResetAttackAnimationFinished();
  AllowAttacks();
  SetTimeScale(kSlowMotion);
  popUpIndex = 9;
}

void TutorialManager::StepSwipeTowardEnemy() {
  Swipe* swipe = attackSys ? attackSys->swipeControls.get() : nullptr;
  Enemy* enemy = FoundEnemy();
  if (Present(swipe != nullptr, "swipe recognizer") && enemy && character) {
    const float enemyX = enemy->transform()->position().x;
    const float fighterX = character->transform()->position().x;
    // Only a swipe toward the enemy counts: with the enemy at x 5 and the fighter at x 2, a right
    // swipe restores the speed and a left one does not. At equal x neither does.
    if ((swipe->swipeRight && enemyX > fighterX) || (swipe->swipeLeft && enemyX < fighterX)) SetTimeScale(1.0f);
  }
  if (!AttackAnimationFinished()) return;
  ResetAttackAnimationFinished();
  AllowAttacks();
  // The fight lessons are over: the spawner goes off while attacks stay on, and the movement
  // values changed in step 5 are replaced.
  SetSpawnerAndAttacks(false, true);
  if (Present(bool(characterManager), "CharacterManager")) {
    characterManager->speedX = kSpeedAfterFight;
    characterManager->dashCooldown = kDashCooldownAfterFight;
  }
  Enemy::changeToDropCoin = kSureCoinDrop;
  popUpIndex = 10;
}

void TutorialManager::StepWaitForCoin() {
  // Time runs only while no coin exists in the scene, so a coin holds the countdown. When it runs
  // out the match freezes until ChangeIndex leads to step 14.
  if (!engine().FindObjectOfType<CoinBehaviour>()) waitTime -= time().deltaTime();
  if (waitTime <= 0.0f) {
    hideUI = false;
    SetTimeScale(0.0f);
  }
}

void TutorialManager::StepBackToSpeed() {
  SetTimeScale(1.0f);
  // Step 13 leaves the countdown used up, so it is refilled here.
  waitTime = _waitTime;
  popUpIndex = 15;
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

// A missing master, menu or panel counts as not paused, so the lessons can still set the time
// scale.
bool TutorialManager::PausedByMenu() const {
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
  // The flag stays set until it is cleared here, so each attack step clears it before moving on.
  if (animHandler) animHandler->animationIsFinished = false;
}

void TutorialManager::AllowAttacks() {
  if (attackSys) attackSys->canAttack = true;
}

Enemy* TutorialManager::FoundEnemy() {
  if (Enemy* enemy = enemyScript.get(); enemy && !enemy->dead()) return enemy;
  engine::GameObject* found = engine().FindWithTag(vocabulary::tags::kEnemy);
  if (!found) return nullptr;
  enemyObject = found;
  enemyScript = found->GetComponent<Enemy>();
  return enemyScript.get();
}

engine::Routine TutorialManager::SearchForEnemy() {
  engine::GameObject* found = engine().FindWithTag(vocabulary::tags::kEnemy);
  while (!found) {
    searchRetryPending_ = true;
    co_await engine::WaitForSeconds(kEnemySearchRetrySeconds);
    // Cleared before looking again and set again at once if there is still no enemy. Nothing
    // suspends in between, so Update never sees a gap in which to start a second search.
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
  // Measured in the x-y plane, ignoring depth: an enemy at (3, 4) with its target at (0, 0) is 5
  // away, within 6, and halts the match. Out of range the routine just ends, and step 4 starts a
  // new one next frame.
  const float distance = glm::distance(glm::vec2(from), glm::vec2(to));
  if (distance <= kHaltDistance && distance != 0.0f) {
    waitTime = _waitTime;
    hideUI = false;
    SetTimeScale(0.0f);
  }
}

bool TutorialManager::Present(bool present, const char* what) {
  // The set remembers what was reported, so only the first insertion of a name logs.
  if (!present && reported_.insert(what).second) log().Warning(std::string("TutorialManager: no ") + what);
  return present;
}

ENGINE_OPERATIONS(TutorialManager) {
  ops.Add("ChangeIndex", &TutorialManager::ChangeIndex);
  ops.Add("HideUI", &TutorialManager::HideUI);
}
