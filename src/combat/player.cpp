/*
 * Carries each enemy blow along one path: count it, choose between block and hit, apply the
 * damage, play the sound or end the match, then refresh the health bar. Awake loads the settings
 * and fills the health, which Start then shows after collecting the match master's and the
 * fighter's components. Those references are tested before use, so a scene that lacks one skips
 * the effect that needs it.
 */
#include "combat/player.h"

#include <algorithm>

#include "armory/weapon_properties.h"
#include "audio/gameplay_sound_events_handler.h"
#include "combat/attack_system.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/match_master_object.h"
#include "combat/status_indicator.h"
#include "enemies/enemy_ai.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "match/game_master.h"
#include "match/style_score.h"
#include "persistence/save_system.h"
#include "vocabulary/animator.h"
#include "vocabulary/names.h"

// The inner max is needed because std::clamp is undefined when its upper bound lies below the
// lower one. With maxHealth 100, 130 is stored as 100 and -20 as 0.
void PlayerStats::curHealth(int value) { _curHealth = std::clamp(value, 0, std::max(maxHealth, 0)); }

void Player::Awake() {
  loadedData = ::Save{};
  if (SaveSystem* saveSystem = SaveSystem::Instance())
    saveSystem->Load(loadedData);
  else
    log().Warning("Player: no SaveSystem in the scene, default settings are used");
  stats.Init();
  rb = GetComponent<engine::Rigidbody2D>();
  anim = GetComponentInChildren<engine::Animator>();
}

void Player::Start() {
  engine::GameObject* master = MatchMasterObject(engine());
  if (master) camShake = master->GetComponent<CameraShake>();
  if (!camShake) log().Error("No CameraShake script found on GM object");
  if (statusIndicator) statusIndicator->SetHealth(stats.curHealth(), stats.maxHealth);
  if (master) styleScore = master->GetComponent<StyleScore>();
  attackSystem = GetComponentInChildren<AttackSystem>();
  weaponProperties = GetComponentInChildren<WeaponProperties>();
}

void Player::DamagePlayer(int damage, engine::GameObject* enemy, bool unblockable) {
  // Blows that land in the frame of death, before the fighter is removed, change nothing.
  if (stats.curHealth() <= 0) return;

  ++blowsReceived;
  if (enemy) {
    const float dx = enemy->transform()->position().x - transform()->position().x;
    // Behind is left of a fighter facing right, or right of one facing left; an enemy at the same
    // x is not counted.
    if (CharacterManager::FacingRight() ? dx < 0.0f : dx > 0.0f) ++blowsFromBehind;
  }

  const EnemyAI* enemyAI = enemy ? enemy->GetComponent<EnemyAI>() : nullptr;
  if (!enemyAI) log().Warning("Player: a blow from an object without EnemyAI");
  // Equal values mean that the two look in opposite directions, since one flag says right and the
  // other left. Without an EnemyAI the blow cannot be blocked.
  const bool opposed = enemyAI && CharacterManager::FacingRight() == enemyAI->facingLeft;
  const bool heavySword =
      weaponProperties && weaponProperties->typeOfWeapon == WeaponProperties::TypeOfWeapon::HeavySword;
  // A heavy sword can also block blows marked unblockable.
  const bool blocked = attackSystem && attackSystem->isBlocking && opposed && (!unblockable || heavySword);

  if (blocked) {
    ++blowsBlocked;
    ShowBlock();
  } else {
    TakeHit(damage, enemy);
  }

  // A blocked blow leaves the health unchanged, so it takes the first branch as well.
  if (stats.curHealth() >= 1)
    PlaySound("Damage");
  else
    Die();

  if (statusIndicator) statusIndicator->SetHealth(stats.curHealth(), stats.maxHealth);
}

void Player::TakeHit(int damage, engine::GameObject* enemy) {
  if (rb) rb->velocity({0.0f, 0.0f});
  if (loadedData.bloodIsActivce && damageBloodParticlesPosition) {
    const bool enemyOnTheRight = enemy && enemy->transform()->position().x > transform()->position().x;
    const glm::quat rotation =
        enemyOnTheRight ? engine::Transform::EulerToQuat({0.0f, -180.0f, 0.0f}) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 at = damageBloodParticlesPosition->position();
    if (damageBloodParticles) engine().Instantiate(damageBloodParticles.get(), at, rotation);
    if (bloodBurstParticles) engine().Instantiate(bloodBurstParticles.get(), at, rotation);
  }
  if (styleScore) {
    styleScore->currentScore = 0;
    styleScore->currentDivider += 1;
  }
  ShakeCamera();
  if (DamageUI && !loadedData.reduceMotion) DamageUI->SetActive(true);
  // The tutorial teaches the fighter it hits: its blows never take the last fifth of the health.
  const bool tutorial = engine().activeSceneName() == vocabulary::scenes::kTutorial;
  // With maxHealth 100 the tutorial floor is 20, so a blow of 50 at health 30 leaves 20. The min
  // with the current health keeps the floor from healing: at health 15 the floor is 15.
  // Multiplying before dividing keeps the integer percentage from becoming zero.
  const int floor = tutorial ? std::min(stats.curHealth(), stats.maxHealth * kTutorialHealthFloorPercent / 100) : 0;
  stats.curHealth(std::max(stats.curHealth() - damage, floor));
}

void Player::ShowBlock() {
  if (anim) anim->SetTrigger(vocabulary::player_anim::kBlockStateHurting);
  if (rb) rb->velocity({0.0f, 0.0f});
  if (sparksParticles && attackSystem)
    engine().Instantiate(sparksParticles.get(), attackSystem->transform()->position(),
                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  PlaySound("SwordsCollision");
  ShakeCamera();
}

void Player::Die() {
  PlaySound("Death");
  if (loadedData.musicIsActive && soundEventsHandler) soundEventsHandler->PlayGameOverMusic();
  // DamagePlayer still reads the health and updates the bar after Die returns, so this object must
  // outlive the call. The delayed GameOver is scheduled on the match master, not on the fighter
  // being removed.
  GameMaster::KillPlayer(this);
  if (GameMaster::gm)
    GameMaster::gm->Invoke("GameOver", kGameOverDelaySeconds);
  else
    log().Warning("Player: no match master to run the game over");
}

void Player::PlaySound(const std::string& name) {
  if (soundEventsHandler) soundEventsHandler->PlaySound(name);
}

void Player::ShakeCamera() {
  if (camShake) camShake->Shake(camShakeAmt, kHitShakeSeconds);
}

void Player::DefenceMoveWrapper() {
  if (AttackSystem* system = AttackSystem::Instance())
    system->ActivateDefenceMove();
  else
    log().Warning("Player: no AttackSystem for the defence move");
}

void Player::ResetDefenceMoveWrapper() {
  if (AttackSystem* system = AttackSystem::Instance()) system->ResetDefenceMove();
}

ENGINE_OPERATIONS(Player) {
  ops.Add("DefenceMoveWrapper", &Player::DefenceMoveWrapper);
  ops.Add("ResetDefenceMoveWrapper", &Player::ResetDefenceMoveWrapper);
}
