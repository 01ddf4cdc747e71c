/*
 * Runs one enemy fighter's combat. Each frame Update counts down the stun and then lets
 * EnemyAttack choose between striking, running and idling from the distance to the target that
 * EnemyAI holds. A strike only starts a clip there; the blow lands later, when that clip calls
 * ApplyDamage. Hits taken come in through DamageEnemy, which restarts the stun and, once health
 * reaches zero, handles the coin, the score and the removal. The isAttacking flag set here is also
 * what keeps EnemyAI from moving the fighter.
 */
#include "enemies/enemy.h"

#include <algorithm>
#include <vector>

#include "audio/gameplay_sound_events_handler.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "enemies/enemy_ai.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "match/game_master.h"
#include "match/score.h"
#include "persistence/save_system.h"
#include "vocabulary/animator.h"
#include "vocabulary/layers.h"
#include "vocabulary/names.h"

namespace {
namespace enemy_anim = vocabulary::enemy_anim;
// Enemies farther than this from the player pass through each other.
constexpr float kCrowdDistance = 3.0f;
// From this far off a fighter strikes soon after it comes in reach.
constexpr float kFirstStrikeDistance = 2.0f;
// Seconds, as is the run delay below.
constexpr float kFirstStrikeDelay = 0.2f;
// How long EnemyAI must keep running before the run clip starts, so a short step does not flip the
// animation.
constexpr float kRunTriggerDelay = 0.15f;
constexpr float kKnockBackForce = 900.0f;
// A threshold for the running tally in changeToDropCoin, not a number of coins: the tally must go
// above it.
constexpr int kCoinCountToDrop = 2;
constexpr float kCoinDropHeight = 0.7f;

// Ignores z, so drawing depth does not count as distance.
float Distance2D(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a) - glm::vec2(b)); }
}  // namespace

// Overkill and overhealing both stop at the ends: 30 health less 45 damage is stored as 0, not
// -15. The inner max keeps the upper bound from falling below 0, since std::clamp is undefined
// when its bounds are reversed.
void EnemyStats::curHealth(int value) { _curHealth = std::clamp(value, 0, std::max(0, maxHealth)); }

void Enemy::Awake() {
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("Enemy: no SaveSystem in the scene; using the default settings");
  // The setter clamps against maxHealth, so that must hold its final value by now.
  stats.curHealth(stats.maxHealth);

  // The static handle may still be empty here, so the tag search serves as a second way to the
  // match master. Without either, the fighter stays silent.
  GameMaster* master = GameMaster::gm.get();
  if (!master)
    if (engine::GameObject* gmObject = engine().FindWithTag(vocabulary::tags::kGM)) master = gmObject->GetComponent<GameMaster>();
  if (master) soundEventsHandler = master->GetComponent<GameplaySoundEventsHandler>();

  anim = GetComponentInChildren<engine::Animator>(true);
  if (anim) {
    // The trigger and the bool together select the animation set of this kind of fighter.
    switch (typeOfEnemy) {
      case TypeOfEnemy::daggersEnemy:
        anim->SetTrigger(enemy_anim::kDaggersEnemy);
        anim->SetBool(enemy_anim::kDaggersEnemyAnimations, true);
        break;
      case TypeOfEnemy::heavySwordsman:
        anim->SetTrigger(enemy_anim::kHeavySwordsman);
        anim->SetBool(enemy_anim::kHeavySwordAnimations, true);
        break;
      case TypeOfEnemy::lightSwordsman:
        anim->SetTrigger(enemy_anim::kLightSwordsman);
        anim->SetBool(enemy_anim::kLightSwordAnimations, true);
        break;
    }
  }

  enemyAI = GetComponent<EnemyAI>();
  canAttack = true;
  stunnedDuration = kStunSeconds;
  // Keeps the configured pause before the countdown eats into AttackCooldownTime; each strike
  // reloads the timer from this copy.
  _AttackCooldownTime = AttackCooldownTime;
}

// Null both without an EnemyAI and while its search has not found the player yet, so callers must
// check.
engine::Transform* Enemy::Target() const { return enemyAI ? enemyAI->target.get() : nullptr; }

void Enemy::Trigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

// Looks at layer 0 only. Without an animator the answer is false, which also means such a fighter
// never gets as far as striking.
bool Enemy::CurrentStateTagged(const char* tag) const {
  return anim && anim->GetCurrentStateInfo(0).IsTag(tag);
}

void Enemy::Update() {
  engine::Transform* target = Target();
  const bool apart = target && Distance2D(transform()->position(), target->position()) > kCrowdDistance;
  engine::Physics2D::IgnoreLayerCollision(engine(), vocabulary::layers::kEnemy, vocabulary::layers::kEnemy, apart);

  if (!target) Trigger(enemy_anim::kIdle);

  if (isHurting) {
    // DamageEnemy refills this timer, so a new hit during the stun starts the full 0.65 seconds
    // again.
    stunnedDuration -= time().deltaTime();
    // Claiming to attack stops EnemyAI from walking, while canAttack being false makes EnemyAttack
    // skip its choice of action.
    isAttacking = true;
    canAttack = false;
    // The flags are restored before EnemyAttack runs below, so the fighter can act in the very
    // frame its stun ends.
    if (stunnedDuration <= 0.0f) {
      isHurting = false;
      isAttacking = false;
      canAttack = true;
      stunnedDuration = kStunSeconds;
    }
  }

  EnemyAttack();
}

void Enemy::EnemyAttack() {
  engine::Transform* target = Target();
  // The 0 for a missing target is only a filler; both uses of d also test target.
  const float d = target ? Distance2D(transform()->position(), target->position()) : 0.0f;
  if (canAttack && target) {
    if (d < kAttackReach) {
      // The pause runs down only in the idle and running states, so time spent in an attack or
      // hurt clip does not shorten it, and a playing attack is not triggered again.
      if (CurrentStateTagged(enemy_anim::kIdle) || CurrentStateTagged(enemy_anim::kRunning)) {
        isAttacking = true;
        if (AttackCooldownTime > 0.0f) {
          AttackCooldownTime -= time().deltaTime();
        } else {
          CharacterManager* character = CharacterManager::Instance();
          // While the player is invulnerable a ready fighter holds its blow.
          if (!character || character->invulnerableTime <= 0.0f) {
            // Reloaded only when the blow really starts. While it is held back the timer stays at
            // or below zero, so the strike follows as soon as the invulnerability ends.
            AttackCooldownTime = _AttackCooldownTime;
            Trigger(enemy_anim::kAttack);
          }
        }
      }
    } else {
      isAttacking = false;
      if (enemyAI && enemyAI->isRunning) {
        // Goes on falling below zero during a long run; only the idle branch refills it.
        runTimer -= time().deltaTime();
        if (runTimer <= 0.0f && !CurrentStateTagged(enemy_anim::kRunning)) Trigger(enemy_anim::kRunning);
      } else {
        Trigger(enemy_anim::kIdle);
        runTimer = kRunTriggerDelay;
      }
    }
  }
  // Overwrites the pause in every frame spent at 2 units or more. A fighter coming from afar
  // therefore strikes after about 0.2 seconds in reach, while one that only backed off to 1.5
  // units keeps what was left of its pause.
  if (target && d >= kFirstStrikeDistance) AttackCooldownTime = kFirstStrikeDelay;
}

// Ends the parry window and returns to idle whatever happens in between. A fighter stunned before
// its hit frame deals nothing.
void Enemy::ApplyDamage() {
  canParry = false;
  if (!isHurting) {
    if (!attackPos) {
      log().Warning("Enemy " + gameObject()->name() + ": no attackPos referenced");
    } else {
      const glm::vec2 centre(attackPos->position());
      const std::vector<engine::Collider2D*> hits = engine::Physics2D::OverlapBoxAll(
          engine(), centre, {attackRangeX, attackRangeY}, 0.0f, whatIsPlayer);
      // Handles: a blow may end the player, whose object is then only asked to go.
      std::vector<engine::Ref<engine::Collider2D>> struck(hits.begin(), hits.end());
      for (const engine::Ref<engine::Collider2D>& collider : struck) {
        if (!collider) continue;
        engine::GameObject* other = collider->gameObject();
        if (Player* player = other->GetComponent<Player>())
          player->DamagePlayer(damage, gameObject(), stats.unblockableAttacks);
        // The push needs an enabled CharacterManager and a rigidbody; the damage above depends on
        // neither.
        CharacterManager* character = other->GetComponent<CharacterManager>();
        engine::Rigidbody2D* body = collider->attachedRigidbody();
        if (!character || !character->enabled() || !body) continue;
        // Pushes away from the fighter: with the fighter at x 2 and the player at x 5 the force is
        // +900. At equal x there is no side to choose and no push.
        const float ownX = transform()->position().x;
        const float otherX = collider->transform()->position().x;
        if (ownX < otherX)
          body->AddForce({kKnockBackForce, 0.0f});
        else if (ownX > otherX)
          body->AddForce({-kKnockBackForce, 0.0f});
      }
    }
  }
  Trigger(enemy_anim::kIdle);
}

engine::GameObject* Enemy::SpawnEffect(const engine::Ref<engine::GameObject>& original, const glm::vec3& position,
                                       const glm::quat& rotation) {
  if (!original) return nullptr;
  return engine().Instantiate(original.get(), position, rotation);
}

// Each hit closes the parry window, restarts the stun and plays its effects before health is
// lowered. What follows the health check belongs to the killing blow alone.
void Enemy::DamageEnemy(int damage) {
  // Blows that land after the killing one in the same frame find a dead fighter.
  if (dead_) return;
  canParry = false;
  isHurting = true;
  stunnedDuration = kStunSeconds;

  const glm::vec3 effectsAt =
      damageBloodParticlesPosition ? damageBloodParticlesPosition->position() : transform()->position();
  if (loadedData.bloodIsActivce) {
    engine::Transform* target = Target();
    // Blood is turned half round about y when the target stands to the right; without a target it
    // keeps the default rotation.
    const bool targetOnRight = target && transform()->position().x < target->position().x;
    const glm::quat rotation = targetOnRight ? engine::Transform::EulerToQuat({0.0f, -180.0f, 0.0f}) : glm::quat();
    SpawnEffect(damageBloodParticles, effectsAt, rotation);
    SpawnEffect(bloodBurstParticles, effectsAt, rotation);
  }
  Trigger(enemy_anim::kHurt);
  stats.curHealth(stats.curHealth() - damage);
  // Chosen from the health after the hit: 10 health less 9 gives "Damage", 10 less 10 gives
  // "Death".
  if (soundEventsHandler) soundEventsHandler->PlaySound(stats.curHealth() >= 1 ? "Damage" : "Death");
  if (stats.curHealth() > 0) return;

  dead_ = true;
  // The tally is shared by all fighters and grows by 1 or 2 per kill, the upper bound being
  // exclusive as in the stain pick below. One kill reaches at most 2, which is not enough; 2 then
  // 1 drops a coin on the second kill, 1, 1 and 1 on the third.
  changeToDropCoin += random().Range(1, 3);
  if (changeToDropCoin > kCoinCountToDrop) {
    changeToDropCoin = 0;
    const glm::vec3 position = transform()->position();
    dropPos = {position.x, position.y + kCoinDropHeight};
    SpawnEffect(Coin, {dropPos.x, dropPos.y, 0.0f}, glm::quat());
  }
  if (Score* score = Score::Instance())
    score->TextUpdate();
  else
    log().Warning("Enemy: no Score in the scene");
  if (loadedData.bloodIsActivce) {
    const glm::quat rotation = engine::Transform::EulerToQuat({-90.0f, 0.0f, 0.0f});
    SpawnEffect(deathParticles, effectsAt, rotation);
    SpawnEffect(bloodBurstParticles, effectsAt, rotation);
    // The upper bound is exclusive, so with four slots the index runs from 0 to 3.
    const int stain = random().Range(0, int(bloodStains.size()));
    SpawnEffect(bloodStains[size_t(stain)], transform()->position(), glm::quat());
  }
  // Kept last, because it hands this fighter over for removal.
  GameMaster::KillEnemy(this);
}

// Makes these two methods callable by name, the second under the name that animation events use.
ENGINE_OPERATIONS(Enemy) {
  ops.Add("DamageEnemy", &Enemy::DamageEnemy);
  ops.Add(vocabulary::anim_events::kApplyDamage, &Enemy::ApplyDamage);
}
