/*
 * Compares the carrier's health with the value kept from the previous LateUpdate and answers a
 * drop with at most one vibration pattern, chosen by who was struck and how.
 */
#include "content/templates/hit_vibration.h"

#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "combat/player.h"
#include "enemies/enemy.h"
#include "engine/core/engine.h"
#include "persistence/save_system.h"

namespace {
// The blows that also shake the camera: a combo's last step, and every blow of the heavy sword.
bool HeavyBlowUnderWay() {
  // Either instance may be absent; a missing one simply counts as no heavy blow.
  const AttackSystem* attacks = AttackSystem::Instance();
  const WeaponProperties* weapon = WeaponProperties::Instance();
  return (attacks && attacks->currentCombo.finalAttack) ||
         (weapon && weapon->typeOfWeapon == WeaponProperties::TypeOfWeapon::HeavySword);
}
}  // namespace

void HitVibration::Awake() {
  enemy_ = GetComponent<Enemy>();
  player_ = GetComponent<Player>();
  ::Save loadedData;
  if (SaveSystem* saveSystem = SaveSystem::Instance()) saveSystem->Load(loadedData);
  vibrationIsActive_ = loadedData.vibrationIsActive;
}

int HitVibration::Health() const {
  if (enemy_) return enemy_->stats.curHealth();
  if (player_) return player_->stats.curHealth();
  return -1;
}

void HitVibration::LateUpdate() {
  const int health = Health();
  // The starting -1 makes the first pass only record health, so spawning does not count as a hit.
  const bool struck = lastHealth_ >= 0 && health >= 0 && health < lastHealth_;
  // Stored before the early return, so health stays current even with vibration off.
  lastHealth_ = health;
  if (!struck || !vibrationIsActive_) return;
  engine::Haptics& haptics = engine::Haptics::Of(engine());
  if (player_)
    haptics.Vibrate(kTakenHit);
  else if (health == 0)
    haptics.Vibrate(kKill);
  else if (HeavyBlowUnderWay())
    haptics.Vibrate(kHeavyBlow);
}
