/*
 * Turns swipes into attack steps in two stages. Update records a swipe, selects the matching table
 * row into currentCombo and raises startAttack; FixedUpdate consumes that flag, fires the
 * animation trigger and starts the step's timers. Blows and jumps run separately through the
 * operations registered at the end, and they read whatever currentCombo holds at that moment. The
 * attack counter links the stages: zero means the next swipe picks a combo, while a higher value
 * means it must continue the one already loaded.
 */
#include "combat/attack_system.h"

#include "armory/weapon_properties.h"
#include "combat/character_manager.h"
#include "combat/match_master_object.h"
#include "combat/swipe.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "match/style_score.h"
#include "vocabulary/animator.h"
#include "vocabulary/names.h"

namespace player_anim = vocabulary::player_anim;

void AttackSystem::Awake() {
  engine::Transform* parent = transform()->parent();
  if (parent && parent->gameObject()->name() == vocabulary::object_names::kLeftHand) engine().Destroy(this);

  // A copy with no Swipe among its parents switches itself off, so its frame and physics methods
  // do not run.
  swipeControls = GetComponentInParent<Swipe>();
  if (!swipeControls) enabled(false);

  // The slot is filled only while empty, so a copy that wakes later does not replace the holder.
  if (!instance) instance = this;

  anim = GetComponentInParent<engine::Animator>();
  rb = GetComponentInParent<engine::Rigidbody2D>();
  characterManager = GetComponentInParent<CharacterManager>();

  if (engine::GameObject* attackPosObject = engine().FindWithTag(vocabulary::tags::kAttackPos)) attackPos = attackPosObject->transform();
  if (swipeControls && !attackPos) log().Warning("AttackSystem: no object tagged AttackPos in the scene");

  weaponProperties = GetComponent<WeaponProperties>();
}

void AttackSystem::Start() {
  if (engine::GameObject* master = MatchMasterObject(engine())) styleScore = master->GetComponent<StyleScore>();
  if (!styleScore) log().Warning("AttackSystem: no StyleScore on the match master's object");
}

void AttackSystem::Update() {
  if (swipeControls) {
    // At most one swipe is taken per frame, with up before down before sideways. A sideways swipe
    // counts only toward the side faced: swiping left while facing right does nothing.
    if (swipeControls->SwipeUp())
      SwipeControl(vocabulary::AttackSwipeName(vocabulary::AttackSwipe::Up));
    else if (swipeControls->SwipeDown())
      SwipeControl(vocabulary::AttackSwipeName(vocabulary::AttackSwipe::Down));
    else if ((swipeControls->SwipeLeft() && !CharacterManager::FacingRight()) ||
             (swipeControls->SwipeRight() && CharacterManager::FacingRight()))
      SwipeControl(vocabulary::AttackSwipeName(vocabulary::AttackSwipe::LeftOrRight));
  }

  // The step starts only if the recorded swipe is the one currentCombo asks for. Clearing the
  // identifier makes one swipe start one attack, and dropping the step force keeps the previous
  // step's push out of the new one.
  if (comboIndexIdentifier == vocabulary::AttackSwipeName(currentCombo.attackSwipe)) {
    applyAttackStepForce = false;
    startAttack = true;
    comboIndexIdentifier.clear();
  }

  const float dt = time().deltaTime();
  if (parryTimer > 0.0f) parryTimer -= dt;
  if (evasionTimer > 0.0f) evasionTimer -= dt;

  ResetComboState();
}

void AttackSystem::FixedUpdate() {
  // The flag waits here for a physics step, and lowering it first keeps a frame with several
  // physics steps from starting the attack twice.
  if (startAttack) {
    startAttack = false;
    AttackAnimation();
  }
  AddStepForce(applyAttackStepForce, currentCombo.stepForceX, currentCombo.stepForceY);
  // The count comes from the last DefenceMove: two enemies in reach give 800 + 200 * 2 = 1200
  // newtons.
  const int evasionPush = kEvasionBasePush + kEvasionPushPerEnemy * amtOfEnemies;
  AddStepForce(applyEvasionStepForce, float(evasionPush), rb ? rb->velocity().y : 0.0f);
}

void AttackSystem::LateUpdate() {
  if (!currentCombo.animTriger.empty()) ResetTrigger(currentCombo.animTriger);
}

// A swipe made during the lockout is not recorded, so it is not played later when the lockout
// ends.
void AttackSystem::SwipeControl(const std::string& swipeName) {
  if (canAttack) comboIndexIdentifier = swipeName;
  if (currentAttackCounter != 0)
    ChangeCombo(comboIndexIdentifier);
  else
    ChooseCombo();
}

// Loads the rows of every combo that opens with the recorded swipe. If combos 0 and 2 both open
// with Up, both are loaded and the following swipes decide between them.
void AttackSystem::ChooseCombo() {
  curCombo.clear();
  for (const AttackCharacteristics& opening : allCombos) {
    if (vocabulary::AttackSwipeName(opening.attackSwipe) == comboIndexIdentifier && opening.attackIndex == 0)
      for (const AttackCharacteristics& step : allCombos)
        if (step.comboIndex == opening.comboIndex) curCombo.push_back(step);
    // Takes the first row collected, so the table must list a combo's opening before its later
    // steps. With nothing collected, currentCombo stays as it was.
    ChangeCombo(0);
  }
}

void AttackSystem::ChangeCombo(int index) {
  if (!curCombo.empty() && index >= 0 && index < int(curCombo.size())) currentCombo = curCombo[index];
}

// Looks for the step that sits at the counter's position and has this swipe. If several loaded
// combos match, the last one wins; if none does, currentCombo is unchanged.
void AttackSystem::ChangeCombo(const std::string& swipe) {
  for (const AttackCharacteristics& step : curCombo)
    if (vocabulary::AttackSwipeName(step.attackSwipe) == swipe && step.attackIndex == currentAttackCounter)
      currentCombo = step;
}

void AttackSystem::AttackAnimation() {
  ResetTrigger(currentCombo.animTriger);
  // ResetComboState sets this trigger again on idle frames, so a pending one is cleared before it
  // can break the attack about to start.
  ResetTrigger(player_anim::kBreakCombo);
  if (!canAttack) return;
  // Remembered until the window lapses, when ResetComboState uses it to tell a completed combo
  // from a broken one.
  comboIsFinished = currentCombo.finalAttack;
  // A broken combo is charged when the next attack starts, not when its window lapses: the divider
  // grows by one and the current score is lost.
  if (comboIsInterrupted) {
    comboIsInterrupted = false;
    if (styleScore) {
      styleScore->currentDivider += 1;
      styleScore->currentScore = 0;
    }
  }
  SetTrigger(currentCombo.animTriger);
  // Must run before the counter is raised, because the timers start only while the step's index
  // still equals the counter.
  StartComboTimer(currentCombo.attackIndex);
  canAttack = false;
  currentAttackCounter += 1;
}

// A step whose index differs from the counter leaves the running window and lockout untouched.
void AttackSystem::StartComboTimer(int attackIndex) {
  if (attackIndex != currentAttackCounter) return;
  timer = currentCombo.comboMaxTime;
  duration = currentCombo.durationOfTheAttack;
}

void AttackSystem::ResetComboState() {
  const float dt = time().deltaTime();
  timer -= dt;
  duration -= dt;
  // A lapsed window also ends the lockout. With a window of 0.5 s and a lockout of 0.8 s,
  // attacking is possible again after about 0.5 s. Going back to row 0 and counter 0 makes the
  // next swipe choose a combo afresh.
  if (timer < 0.0f) {
    if (!comboIsFinished) comboIsInterrupted = true;
    duration = 0.0f;
    timer = 0.0f;
    ChangeCombo(0);
    SetTrigger(player_anim::kBreakCombo);
    currentAttackCounter = 0;
  }
  if (duration <= 0.0f) canAttack = true;
}

void AttackSystem::AddStepForce(bool typeOfForce, float forceX, float forceY) {
  if (!typeOfForce || !rb) return;
  rb->AddForce({CharacterManager::FacingRight() ? forceX : -forceX, forceY});
}

void AttackSystem::ApplyAttackJumpForce() {
  // While enabled, CharacterManager writes the walking speed into the body's horizontal velocity
  // on each physics step. It is still disabled when this method returns.
  if (characterManager) characterManager->enabled(false);
  if (rb) rb->AddForce({0.0f, currentCombo.stepForceY}, engine::ForceMode2D::Impulse);
  inAir = true;
}

// Builds one entry per collider found. The collider's own object must carry both Enemy and
// EnemyAI, or it is skipped. Without a hit box position the list is empty, so blows and defence
// moves have no effect.
std::vector<AttackSystem::EnemyInReach> AttackSystem::EnemiesInHitBox() {
  std::vector<EnemyInReach> found;
  if (!attackPos) {
    log().Warning("AttackSystem: no hit box position (AttackPos)");
    return found;
  }
  const glm::vec3 centre = attackPos->position();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapBoxAll(
           engine(), {centre.x, centre.y}, {attackRangeX, attackRangeY}, 0.0f, whatIsEnemies)) {
    engine::GameObject* object = collider->gameObject();
    Enemy* enemy = object->GetComponent<Enemy>();
    EnemyAI* enemyAI = object->GetComponent<EnemyAI>();
    if (!enemy || !enemyAI) continue;
    engine::Rigidbody2D* body = collider->attachedRigidbody();
    found.push_back({enemy, enemyAI->facingLeft, body ? body : object->GetComponent<engine::Rigidbody2D>()});
  }
  return found;
}

void AttackSystem::ApplyDamage() {
  for (EnemyInReach& target : EnemiesInHitBox()) {
    // Enemies are pushed backwards relative to their own facing, wherever the fighter stands: with
    // a force of 300, one facing left gets +300 and one facing right gets -300.
    const float push = target.facingLeft ? currentCombo.knockBackForce : -currentCombo.knockBackForce;
    if (target.body) target.body->AddForce({push, 0.0f});
    if (target.enemy) target.enemy->DamageEnemy(currentCombo.damage);
    if (styleScore) styleScore->currentScore += kStyleScorePerHit;
  }
}

// Refused while running. Without weapon properties the type falls back to LightSword, which
// blocks. A block lasts until ResetDefenceMove, whereas parry and evasion are decided at once in
// DefenceMove.
void AttackSystem::ActivateDefenceMove() {
  if (characterManager && characterManager->isRunning) return;
  const WeaponProperties::TypeOfWeapon type =
      weaponProperties ? weaponProperties->typeOfWeapon : WeaponProperties::TypeOfWeapon::LightSword;
  switch (type) {
    case WeaponProperties::TypeOfWeapon::Katana:
      DefenceMove(player_anim::kParry, parryTimer, kParryCooldownSeconds, parryCooldown, kParryDamage);
      break;
    case WeaponProperties::TypeOfWeapon::Daggers:
      DefenceMove(player_anim::kEvasion, evasionTimer, kEvasionCooldownSeconds, evasionCooldown, kEvasionDamage);
      break;
    default:
      if (anim) anim->SetInteger(player_anim::kBlockState, 1);
      isBlocking = true;
      break;
  }
}

void AttackSystem::ResetDefenceMove() {
  isBlocking = false;
  if (anim) anim->SetInteger(player_anim::kBlockState, 0);
}

// Succeeds only if an enemy in reach can be parried, the fighter is not in an attack state and
// moveTimer has run out. moveTimer refers to the parry or evasion timer that Update counts down.
// With nobody in reach the attempt costs nothing.
void AttackSystem::DefenceMove(const std::string& nameOfAnimTrigger, float& moveTimer, float cooldownTime,
                               bool& typeOfCooldown, int amountOfDamage) {
  std::vector<EnemyInReach> enemies = EnemiesInHitBox();
  amtOfEnemies = int(enemies.size());
  if (enemies.empty()) return;

  const bool attacking = anim && anim->GetCurrentStateInfo(0).IsTag(player_anim::kAttackTag);
  Enemy* parried = nullptr;
  for (EnemyInReach& target : enemies)
    if (target.enemy && target.enemy->canParry && !attacking && moveTimer <= 0.0f) {
      parried = target.enemy.get();
      break;
    }
  // A failed attempt sets the full cooldown even if one is running: a parry tried with 1 s left
  // has to wait 3 s again.
  if (!parried) {
    typeOfCooldown = true;
    moveTimer = cooldownTime;
    return;
  }

  moveTimer = 0.0f;
  SetTrigger(nameOfAnimTrigger);
  // An evasion damages everyone in reach, while a parry damages only the first enemy found that
  // could be parried.
  if (nameOfAnimTrigger == player_anim::kEvasion) {
    if (characterManager) characterManager->invulnerableTime = kEvasionInvulnerableSeconds;
    for (EnemyInReach& target : enemies)
      if (target.enemy) target.enemy->DamageEnemy(amountOfDamage);
  } else {
    parried->DamageEnemy(amountOfDamage);
  }
}

// An empty trigger name is a step the table leaves without animation.
void AttackSystem::SetTrigger(const std::string& name) {
  if (anim && !name.empty()) anim->SetTrigger(name);
}

void AttackSystem::ResetTrigger(const std::string& name) {
  if (anim && !name.empty()) anim->ResetTrigger(name);
}

ENGINE_OPERATIONS(AttackSystem) {
  ops.Add(vocabulary::anim_events::kApplyDamage, &AttackSystem::ApplyDamage);
  ops.Add(vocabulary::anim_events::kApplyAttackJumpForce, &AttackSystem::ApplyAttackJumpForce);
  ops.Add("ActivateDefenceMove", &AttackSystem::ActivateDefenceMove);
  ops.Add("ResetDefenceMove", &AttackSystem::ResetDefenceMove);
}
