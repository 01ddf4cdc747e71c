// TutorialManager stepped frame by frame on a small scene: a fighter whose own behaviours are
// switched off (the test sets what they would report), a match master with its spawner, the
// interface's animator and sixteen pop-ups. Enemies are placed by the tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/animation_events_handler.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "combat/swipe.h"
#include "enemies/coin_behaviour.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/wave_spawner.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "match/game_master.h"
#include "match/pause_menu.h"
#include "match/tutorial_manager.h"
#include "support/game_world.h"

namespace {

// The wait given to the tutorial, in seconds. Tests step by fractions of it, for example 0.5 and
// then 0.6, to look just before and just after the countdown ends.
constexpr float kWait = 1.0f;
// The pop-ups are numbered 0 to 15 and match the lesson numbers in popUpIndex.
constexpr int kPopUps = 16;
constexpr const char* kHurt = "Hurt";
constexpr const char* kCalm = "Calm";

// Two states are enough, since the tutorial asks the fighter's animator whether the blocked blow
// is playing. Both transitions start from any state, so a test can enter and leave it at will with
// the two triggers.
std::shared_ptr<const engine::AnimatorController> FighterController() {
  auto c = std::make_shared<engine::AnimatorController>("Fighter");
  c->AddTrigger(kHurt);
  c->AddTrigger(kCalm);
  c->AddState(0, {"Idle"});
  c->AddState(0, {TutorialManager::kBlockHurtingState});
  c->AddAnyStateTransition(0, {TutorialManager::kBlockHurtingState, {engine::AnimatorCondition::Trigger(kHurt)}});
  c->AddAnyStateTransition(0, {"Idle", {engine::AnimatorCondition::Trigger(kCalm)}});
  return c;
}

std::shared_ptr<const engine::AnimatorController> InterfaceController() {
  auto c = std::make_shared<engine::AnimatorController>("TutorialUI");
  for (const char* t : {TutorialManager::kMovementButtons, TutorialManager::kDashButton, TutorialManager::kStatusBar,
                        TutorialManager::kBlockButton})
    c->AddTrigger(t);
  c->AddState(0, {"Idle"});
  // The order matters: after the base layer 0 these become layers 1 to 4, and the tests read the
  // weights by number. They start at 0, so a weight of 1 shows that the lesson switched its layer
  // on.
  for (const char* layer : {"Walk", "Dash", "Status", "Block"}) {
    const int index = c->AddLayer(layer, 0.0f);
    c->AddState(index, {"Idle"});
  }
  return c;
}

// The fixture hands the tutorial only the fighter, the pop-ups, the interface animator and the
// wait. It has to find the other parts itself, among them the animator and the attacks, which sit
// on children of the fighter.
class TutorialManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Build([this](engine::Engine& e) {
      engine::GameObject* gm = e.CreateObject("GM");
      gm->tag("GM");
      // Switching the component off stops its own behaviour but keeps it reachable through
      // GameMaster::gm, which the pause menu test needs.
      gm->AddComponent<GameMaster>()->enabled(false);
      spawner = gm->AddComponent<WaveSpawner>();
      // Off from the start, so a test can tell when a lesson switches the spawner on.
      spawner->enabled(false);

      fighter = e.CreateObject("Fighter");
      fighter->tag("Character");
      mover = fighter->AddComponent<CharacterManager>();
      mover->enabled(false);
      swipe = fighter->AddComponent<Swipe>();
      swipe->enabled(false);
      engine::GameObject* body = e.CreateObject("Body", fighter->transform());
      fighterAnim = body->AddComponent<engine::Animator>(FighterController());
      events = body->AddComponent<AnimationEventsHandler>();
      events->enabled(false);
      engine::GameObject* weapon = e.CreateObject("Weapon", fighter->transform());
      attacks = weapon->AddComponent<AttackSystem>();
      attacks->enabled(false);

      engine::GameObject* ui = e.CreateObject("TutorialUI");
      uiAnim = ui->AddComponent<engine::Animator>(InterfaceController());
      tutorial = ui->AddComponent<TutorialManager>();
      for (int i = 0; i < kPopUps; ++i) {
        engine::GameObject* popUp = e.CreateObject("PopUp" + std::to_string(i), ui->transform());
        popUps.push_back(popUp);
        tutorial->popUps.emplace_back(popUp);
      }
      tutorial->character = fighter;
      tutorial->UIanim = uiAnim;
      // Must be set before the first frame, in which the tutorial keeps a copy in _waitTime to
      // refill the countdown from.
      tutorial->waitTime = kWait;
    });
    w.Step();
    attacks->swipeControls = swipe;
  }

  // Jumps to a lesson with its pop-up allowed to show. The countdown is left as it is, so a test
  // that needs it full or already run out sets waitTime too.
  void At(int step) {
    tutorial->popUpIndex = step;
    tutorial->hideUI = false;
  }

  // An enemy `dx` units to the right of the fighter that pursues it; its own behaviours stand still.
  Enemy* PlaceEnemy(float dx) {
    engine::GameObject* o = w.engine().CreateObject("Enemy");
    o->tag("Enemy");
    o->transform()->position(fighter->transform()->position() + glm::vec3(dx, 0.0f, 0.0f));
    auto* enemy = o->AddComponent<Enemy>();
    enemy->enabled(false);
    auto* ai = o->AddComponent<EnemyAI>();
    ai->enabled(false);
    // Pursuing means having the fighter as target. It is set by hand because the enemy's own
    // search is switched off.
    ai->target = fighter->transform();
    enemy->enemyAI = ai;
    return enemy;
  }

  float timeScale() { return w.engine().time().timeScale(); }

  // Down in one frame, up in the next.
  void PressEscape() {
    engine::Input::Of(w.engine()).PostKeyDown(engine::KeyCode::Escape);
    w.Step();
    // Taken in by the caller's next frame. Without the release a later press would not count as a
    // new one.
    engine::Input::Of(w.engine()).PostKeyUp(engine::KeyCode::Escape);
  }

  GameWorld w;
  engine::GameObject* fighter = nullptr;
  CharacterManager* mover = nullptr;
  Swipe* swipe = nullptr;
  engine::Animator* fighterAnim = nullptr;
  AnimationEventsHandler* events = nullptr;
  AttackSystem* attacks = nullptr;
  WaveSpawner* spawner = nullptr;
  engine::Animator* uiAnim = nullptr;
  TutorialManager* tutorial = nullptr;
  std::vector<engine::GameObject*> popUps;
};

TEST_F(TutorialManagerTest, ShowsOnlyTheCurrentPopUpUnlessHidden) {
  EXPECT_FLOAT_EQ(tutorial->_waitTime, kWait);
  for (int i = 0; i < kPopUps; ++i) EXPECT_EQ(popUps[i]->activeSelf(), i == 0) << i;
  // ChangeIndex moves the number on; the pop-ups follow in the next frame.
  tutorial->ChangeIndex();
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 1);
  EXPECT_FALSE(popUps[0]->activeSelf());
  EXPECT_TRUE(popUps[1]->activeSelf());
  tutorial->HideUI();
  w.Step();
  for (int i = 0; i < kPopUps; ++i) EXPECT_FALSE(popUps[i]->activeSelf()) << i;
}

// While the fighter runs the countdown goes on and may fall below zero, but the lesson waits for
// him to stand. Moving on also brings the pop-up back and refills the countdown for the next
// lesson.
TEST_F(TutorialManagerTest, WalkStepNeverAdvancesWhileRunningAndAdvancesOnTheFirstStandingFrame) {
  At(1);
  mover->isRunning = true;
  w.StepSeconds(5.0);
  EXPECT_EQ(tutorial->popUpIndex, 1);
  EXPECT_LE(tutorial->waitTime, 0.0f);
  EXPECT_EQ(uiAnim->GetLayerWeight(1), 1.0f);
  mover->isRunning = false;
  tutorial->hideUI = true;
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 2);
  EXPECT_FALSE(tutorial->hideUI);
  EXPECT_FLOAT_EQ(tutorial->waitTime, kWait);
}

TEST_F(TutorialManagerTest, WalkStepCountdownStartsOnlyWithRunningThenGoesOnStanding) {
  At(1);
  w.StepSeconds(3.0);
  EXPECT_EQ(tutorial->popUpIndex, 1);
  EXPECT_FLOAT_EQ(tutorial->waitTime, kWait);
  mover->isRunning = true;
  w.StepSeconds(0.3);
  mover->isRunning = false;
  w.StepSeconds(0.5);
  EXPECT_EQ(tutorial->popUpIndex, 1);
  EXPECT_LT(tutorial->waitTime, kWait - 0.7f);
  w.StepSeconds(0.4);
  EXPECT_EQ(tutorial->popUpIndex, 2);
}

TEST_F(TutorialManagerTest, DashStepWaitsForTheDashCooldown) {
  At(2);
  w.StepSeconds(1.0);
  EXPECT_EQ(tutorial->popUpIndex, 2);
  EXPECT_EQ(uiAnim->GetLayerWeight(2), 1.0f);
  // This flag, and not the passing of time, ends the lesson: a whole second without it changed
  // nothing.
  mover->startDashCooldown = true;
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 3);
}

// The end of the wait only brings the pop-up back. The lesson number stays at 3, so leaving this
// lesson takes a call of ChangeIndex.
TEST_F(TutorialManagerTest, StatusBarStepShowsItsPopUpAgainAfterEachWait) {
  At(3);
  tutorial->HideUI();
  w.StepSeconds(kWait * 0.5);
  EXPECT_TRUE(tutorial->hideUI);
  w.StepSeconds(kWait * 0.6);
  EXPECT_FALSE(tutorial->hideUI);
  EXPECT_EQ(tutorial->popUpIndex, 3);
  EXPECT_EQ(uiAnim->GetLayerWeight(3), 1.0f);
}

TEST_F(TutorialManagerTest, BlockButtonStepSwitchesTheFightOnAfterItsWait) {
  At(4);
  w.StepSeconds(kWait * 0.5);
  EXPECT_FALSE(spawner->enabled());
  EXPECT_FALSE(attacks->enabled());
  w.StepSeconds(kWait);
  EXPECT_TRUE(spawner->enabled());
  EXPECT_TRUE(attacks->enabled());
  EXPECT_EQ(uiAnim->GetLayerWeight(4), 1.0f);
}

// Before the fix every frame without an enemy added one more retrying search.
TEST_F(TutorialManagerTest, SearchWithoutAnEnemyKeepsOneRetryPending) {
  At(4);
  w.StepSeconds(kWait + 0.05);
  // Counted once the wait is over and the first search has found nothing. Three more seconds of
  // fruitless frames must not raise it.
  const std::size_t routines = w.engine().routineCount();
  w.StepSeconds(3.0);
  EXPECT_LE(w.engine().routineCount(), routines);
  EXPECT_LE(w.engine().routineCount(), 1u);
  PlaceEnemy(5.0f);
  w.StepSeconds(0.2);
  EXPECT_EQ(timeScale(), 0.0f);
  // Finding the enemy ends the search, so no retry may be left waiting.
  EXPECT_EQ(w.engine().routineCount(), 0u);
}

TEST_F(TutorialManagerTest, ApproachingEnemyHaltsTimeOnlyWithinSixUnitsAndNotOnItsTarget) {
  struct Case {
    float distance;
    bool halts;
  };
  // The limit itself counts: 6.0 halts and 6.5 does not. At 0.0 the enemy stands on its target,
  // and that does not halt time either.
  const Case cases[] = {{7.0f, false}, {6.5f, false}, {6.0f, true}, {3.0f, true}, {0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    w.engine().time().timeScale(1.0f);
    Enemy* enemy = PlaceEnemy(c.distance);
    At(4);
    tutorial->HideUI();
    // A countdown already run out lets the lesson look for an enemy in the single frame that
    // follows.
    tutorial->waitTime = -1.0f;
    w.Step();
    EXPECT_EQ(timeScale() == 0.0f, c.halts);
    EXPECT_EQ(tutorial->hideUI, !c.halts);
    EXPECT_EQ(tutorial->enemyScript.get(), enemy);
    if (c.halts) {
      EXPECT_FLOAT_EQ(tutorial->waitTime, kWait);
    }
    // Removed before the next case, which would otherwise find this enemy and not its own.
    w.engine().Destroy(enemy->gameObject());
    w.Step();
  }
}

TEST_F(TutorialManagerTest, BlockStepWaitsForAnEnemyAndThenMakesItHarmless) {
  At(5);
  // Time stands still as the lesson before left it; the block lesson has to set it running, or the
  // blow to be blocked would never land.
  w.engine().time().timeScale(0.0f);
  tutorial->HideUI();
  fighterAnim->SetTrigger(kHurt);
  w.Step();
  EXPECT_EQ(timeScale(), 1.0f);
  w.Step();
  // The block landed before any enemy was found: nothing to make harmless yet, and no fault.
  EXPECT_TRUE(fighterAnim->GetCurrentStateInfo(0).IsName(TutorialManager::kBlockHurtingState));
  EXPECT_FALSE(attacks->canAttack);
  EXPECT_TRUE(tutorial->hideUI);

  // This enemy is destroyed while the tutorial still refers to it. The reference must count as
  // empty, so that the search goes on and finds the next one.
  Enemy* dead = PlaceEnemy(1.0f);
  tutorial->enemyScript = dead;
  w.engine().Destroy(dead->gameObject());
  w.Step();
  Enemy* enemy = PlaceEnemy(1.5f);
  // Values the lesson must change: the dash cooldown goes from 0.5 back to its full 0.8 and the
  // speed from 4 to 0. The lesson number stays at 5.
  mover->_dashCooldown = 0.8f;
  mover->dashCooldown = 0.5f;
  mover->speedX = 4.0f;
  w.Step();
  EXPECT_EQ(tutorial->enemyScript.get(), enemy);
  EXPECT_FLOAT_EQ(enemy->AttackCooldownTime, TutorialManager::kHarmlessAttackCooldown);
  EXPECT_TRUE(attacks->canAttack);
  EXPECT_FALSE(tutorial->hideUI);
  // The dash is ready again at once, as it is in a match.
  EXPECT_FLOAT_EQ(mover->dashCooldown, 0.8f);
  EXPECT_FLOAT_EQ(mover->speedX, 0.0f);
  EXPECT_EQ(tutorial->popUpIndex, 5);
}

// Before the fix the block lesson set time running again under the open pause menu.
TEST_F(TutorialManagerTest, LessonsLeaveTheGamePausedWhileThePauseMenuIsOpen) {
  engine::GameObject* holder = w.engine().CreateObject("PauseMenu");
  auto* menu = holder->AddComponent<PauseMenu>();
  menu->pauseMenuUI = w.engine().CreateObject("PauseMenuUI", holder->transform());
  GameMaster::gm->pauseMenue = menu;
  // These are the two lessons that set time running by themselves, so they are the ones that could
  // undo an open pause menu.
  for (int step : {5, 14}) {
    SCOPED_TRACE(step);
    At(step);
    w.engine().time().timeScale(0.0f);
    w.Step(2);
    EXPECT_EQ(timeScale(), 0.0f);
  }
  // The counter-check: with the menu closed the same lesson does start time again, so it was the
  // open menu that held it back.
  menu->pauseMenuUI->SetActive(false);
  At(5);
  w.Step();
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(TutorialManagerTest, AttackLessonsRunInSlowMotionUntilTheTaughtSwipe) {
  Enemy* enemy = PlaceEnemy(1.5f);
  // The dash lesson's animation finished long ago; the block lesson clears it, so the first attack
  // lesson waits for its own.
  events->animationIsFinished = true;
  At(5);
  w.Step();
  EXPECT_FALSE(events->animationIsFinished);
  At(6);
  w.Step();
  tutorial->ChangeIndex();
  tutorial->HideUI();
  // Half a second without a finished attack keeps lesson 7 waiting; only the event moves it on.
  w.StepSeconds(0.5);
  EXPECT_EQ(tutorial->popUpIndex, 7);
  events->animationIsFinished = true;
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 8);
  EXPECT_FLOAT_EQ(timeScale(), TutorialManager::kSlowMotion);
  // The lesson uses the event up. Left set, it would end the next lesson before the player has
  // struck.
  EXPECT_FALSE(events->animationIsFinished);
  EXPECT_FALSE(tutorial->hideUI);

  // The wrong direction must leave slow motion on. Swipe is switched off here, so the test sets
  // each flag and clears it again after a frame.
  swipe->swipeUp = true;
  w.Step();
  EXPECT_FLOAT_EQ(timeScale(), TutorialManager::kSlowMotion);
  swipe->swipeUp = false;
  swipe->swipeDown = true;
  w.Step();
  swipe->swipeDown = false;
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  events->animationIsFinished = true;
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 9);
  EXPECT_FLOAT_EQ(timeScale(), TutorialManager::kSlowMotion);

  // The enemy stands to the right: a swipe to the left is away from it.
  swipe->swipeLeft = true;
  w.Step();
  swipe->swipeLeft = false;
  EXPECT_FLOAT_EQ(timeScale(), TutorialManager::kSlowMotion);
  swipe->swipeRight = true;
  w.Step();
  swipe->swipeRight = false;
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(tutorial->enemyScript.get(), enemy);

  spawner->enabled(true);
  // This and the spawner above start from values that differ from the expected ones, so the checks
  // below prove that the end of the lesson wrote them.
  Enemy::changeToDropCoin = 0;
  events->animationIsFinished = true;
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 10);
  EXPECT_FALSE(spawner->enabled());
  EXPECT_FLOAT_EQ(mover->speedX, 10.0f);
  EXPECT_FLOAT_EQ(mover->dashCooldown, mover->_dashCooldown);
  EXPECT_EQ(Enemy::changeToDropCoin, 3);
}

// Without an enemy there is no direction towards it, so neither swipe may end slow motion, and the
// lesson must get through these frames without one.
TEST_F(TutorialManagerTest, SwipeTowardEnemyWaitsWhileThereIsNoEnemy) {
  At(9);
  w.engine().time().timeScale(TutorialManager::kSlowMotion);
  swipe->swipeRight = true;
  w.Step();
  swipe->swipeLeft = true;
  w.Step();
  EXPECT_FLOAT_EQ(timeScale(), TutorialManager::kSlowMotion);
  EXPECT_EQ(tutorial->popUpIndex, 9);
  swipe->swipeLeft = false;
  // The swipe to the right is still held from above. With an enemy 2 units to the right it now
  // points towards it and counts.
  PlaceEnemy(2.0f);
  w.Step();
  EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(TutorialManagerTest, CoinStepWaitsWhileAnyCoinLiesInTheScene) {
  engine::GameObject* coin = w.engine().CreateObject("Coin");
  coin->AddComponent<CoinBehaviour>();
  At(13);
  tutorial->HideUI();
  w.StepSeconds(kWait * 3);
  // Three times the wait has passed and the countdown is still full: a coin in the scene holds it,
  // so it starts only when the coin is gone.
  EXPECT_FLOAT_EQ(tutorial->waitTime, kWait);
  EXPECT_TRUE(tutorial->hideUI);
  w.engine().Destroy(coin);
  w.StepSeconds(kWait * 0.5);
  EXPECT_EQ(timeScale(), 1.0f);
  w.StepSeconds(kWait * 0.6);
  EXPECT_EQ(timeScale(), 0.0f);
  EXPECT_FALSE(tutorial->hideUI);
  EXPECT_EQ(tutorial->popUpIndex, 13);

  tutorial->ChangeIndex();
  // With the countdown already spent, one frame takes lesson 14 to 15, sets time running and
  // refills the wait.
  tutorial->waitTime = -2.0f;
  w.Step();
  EXPECT_EQ(tutorial->popUpIndex, 15);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(tutorial->waitTime, kWait);
}

// A strike made while a card still explains it counts: after the block, and before the swipe
// lesson's arrow is tapped. Each opens slow motion with the combo closed, so the next swipe starts
// a strike of its own.
TEST_F(TutorialManagerTest, AStrikeCountsAsSoonAsItsCardIsShown) {
  // False strikes during the block lesson itself, true one lesson later, before the arrow is
  // tapped. Both must land in lesson 8, past the lessons that would have waited for a first
  // strike.
  for (bool beforeTheArrow : {false, true}) {
    SCOPED_TRACE(beforeTheArrow);
    Enemy* enemy = PlaceEnemy(1.5f);
    tutorial->enemyScript = enemy;
    At(5);
    fighterAnim->SetTrigger(kHurt);
    w.Step(2);
    ASSERT_FLOAT_EQ(enemy->AttackCooldownTime, TutorialManager::kHarmlessAttackCooldown);
    fighterAnim->SetTrigger(kCalm);
    if (beforeTheArrow) {
      tutorial->ChangeIndex();
      w.Step();
      EXPECT_EQ(tutorial->popUpIndex, 6);
    }
    // These three lines are what a first strike leaves behind: a count of 1, an open combo and the
    // finished animation.
    attacks->currentAttackCounter = 1;
    attacks->comboIsFinished = false;
    events->animationIsFinished = true;
    w.Step();
    EXPECT_EQ(tutorial->popUpIndex, 8);
    EXPECT_FLOAT_EQ(timeScale(), TutorialManager::kSlowMotion);
    EXPECT_EQ(attacks->currentAttackCounter, 0);
    EXPECT_TRUE(attacks->canAttack);
    w.engine().Destroy(enemy->gameObject());
    // The lesson ends in slow motion, which would otherwise carry over into the second round.
    w.engine().time().timeScale(1.0f);
    w.Step();
  }
}

// "Well done!" comes once the coin has been taken, or when no enemy is left to drop one; never
// while the enemy that will drop it still stands.
TEST_F(TutorialManagerTest, CoinStepSaysWellDoneOnlyOnceTheCoinIsTaken) {
  const struct {
    bool enemyStands;
    bool coinDropped;
    bool wellDone;
  } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enemyStands << c.coinDropped);
    Enemy* enemy = c.enemyStands ? PlaceEnemy(2.0f) : nullptr;
    // One frame in lesson 12 first, so each case enters the coin lesson from the one before it, as
    // a player does.
    At(12);
    w.Step();
    At(13);
    tutorial->HideUI();
    // Refilled together with the time scale, because a case that ended well leaves time halted.
    tutorial->waitTime = kWait;
    w.engine().time().timeScale(1.0f);
    if (c.coinDropped) {
      engine::GameObject* coin = w.engine().CreateObject("Coin");
      coin->AddComponent<CoinBehaviour>();
      w.StepSeconds(kWait * 2);
      EXPECT_FLOAT_EQ(tutorial->waitTime, kWait);
      w.engine().Destroy(coin);
    }
    w.StepSeconds(kWait * 1.5);
    EXPECT_EQ(!tutorial->hideUI, c.wellDone);
    EXPECT_EQ(timeScale() == 0.0f, c.wellDone);
    if (enemy) w.engine().Destroy(enemy->gameObject());
    w.Step();
  }
}

// The pause card comes back to what the lesson was doing: running, slow motion or a halt.
TEST_F(TutorialManagerTest, PauseReturnsToTheLessonsOwnTimeScale) {
  engine::GameObject* card = w.engine().CreateObject("PauseCard");
  card->SetActive(false);
  tutorial->pauseCard = card;
  for (float scale : {1.0f, TutorialManager::kSlowMotion, 0.0f}) {
    SCOPED_TRACE(scale);
    At(10);
    w.engine().time().timeScale(scale);
    w.Step();
    PressEscape();
    EXPECT_TRUE(tutorial->paused());
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(popUps[10]->activeSelf());
    EXPECT_EQ(timeScale(), 0.0f);
    // A second request in the same frame (the pause button pressed for the key) changes nothing.
    tutorial->ResumeTutorial();
    EXPECT_TRUE(tutorial->paused());
    // A whole second behind the card must not move the lesson on.
    w.StepSeconds(1.0);
    EXPECT_EQ(tutorial->popUpIndex, 10);
    PressEscape();
    EXPECT_FALSE(tutorial->paused());
    EXPECT_FALSE(card->activeSelf());
    EXPECT_TRUE(popUps[10]->activeSelf());
    // The scale has to be remembered on pausing. Always returning to 1 would break off slow
    // motion, or a halt that waits for the player.
    EXPECT_FLOAT_EQ(timeScale(), scale);
  }
  // This frame takes in the key release of the last round, so the pause that follows comes from
  // the lost focus alone.
  w.Step();
  tutorial->OnApplicationFocus(false);
  EXPECT_TRUE(tutorial->paused());
  EXPECT_EQ(timeScale(), 0.0f);
}

// The enemy comes from the side the fighter faces, and holds its blow while a card is up.
TEST_F(TutorialManagerTest, EnemyComesAheadAndWaitsWhileACardIsUp) {
  std::vector<engine::Transform*> points;
  for (float x : {-9.0f, 9.0f}) {
    engine::GameObject* point = w.engine().CreateObject("SpawnPoint");
    point->transform()->position({x, 0.0f, 0.0f});
    points.push_back(point->transform());
    spawner->spawnPoints.emplace_back(point->transform());
  }
  // After the first round the spawner is left with the point at -9 only, yet the second expects
  // the one at 9. The tutorial must therefore choose from all the points it once found, not from
  // what its last choice left.
  for (bool facingRight : {false, true}) {
    SCOPED_TRACE(facingRight);
    CharacterManager::facingRight = facingRight;
    At(4);
    tutorial->waitTime = -1.0f;
    w.Step();
    ASSERT_EQ(spawner->spawnPoints.size(), 1u);
    EXPECT_EQ(spawner->spawnPoints[0].get(), points[facingRight ? 1 : 0]);
  }
  // With a card up the remaining 0.1 is raised to the full 1.5, so the blow never falls due. With
  // the pop-up hidden it stays at 0.1; nothing counts it down here, as the enemy's own behaviour
  // is off.
  Enemy* enemy = PlaceEnemy(1.0f);
  enemy->_AttackCooldownTime = 1.5f;
  enemy->AttackCooldownTime = 0.1f;
  At(10);
  w.Step();
  EXPECT_FLOAT_EQ(enemy->AttackCooldownTime, 1.5f);
  tutorial->HideUI();
  enemy->AttackCooldownTime = 0.1f;
  w.Step();
  EXPECT_FLOAT_EQ(enemy->AttackCooldownTime, 0.1f);
}

// The tutorial stands alone, without fighter, pop-ups, animator or match master, and is put
// through each lesson from 0 to 16, one past the last pop-up.
TEST(TutorialManagerAloneTest, MissingPiecesAreLoggedOnceAndNoStepFails) {
  GameWorld w;
  TutorialManager* tutorial = nullptr;
  w.Build([&](engine::Engine& e) { tutorial = e.CreateObject("TutorialUI")->AddComponent<TutorialManager>(); });
  for (int step = 0; step <= 16; ++step) {
    tutorial->popUpIndex = step;
    // Run out for each lesson, so the code after the wait is reached too, and not just the
    // countdown.
    tutorial->waitTime = -1.0f;
    w.StepSeconds(0.3);
  }
  EXPECT_TRUE(w.log().Contains("TutorialManager: no character referenced"));
  // Many frames go by in seventeen lessons, so a count of 1 shows that a missing part is not
  // reported again in each frame.
  EXPECT_EQ(w.log().Count("TutorialManager: no CharacterManager"), 1);
  EXPECT_EQ(w.log().Count("TutorialManager: no interface animator"), 1);
}

}  // namespace
