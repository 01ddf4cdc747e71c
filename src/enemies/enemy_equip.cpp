/*
 * Gives a fighter its weapon once, in Awake, by copying the template that matches its kind into
 * the hand. Dagger fighters go through the same step a second time for the left hand.
 */
#include "enemies/enemy_equip.h"

#include "enemies/enemy.h"
#include "enemies/enemy_weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

void EnemyEquip::Awake() {
  // An Enemy already assigned is kept; the parents are searched only otherwise.
  if (!enemy) enemy = GetComponentInParent<Enemy>(true);
  if (!enemy) {
    log().Warning("EnemyEquip: no Enemy referenced");
    return;
  }
  engine::GameObject* weapon = nullptr;
  switch (enemy->typeOfEnemy) {
    case TypeOfEnemy::lightSwordsman: weapon = lightSword.get(); break;
    case TypeOfEnemy::heavySwordsman: weapon = heavySword.get(); break;
    case TypeOfEnemy::daggersEnemy: weapon = daggers.get(); break;
  }
  if (!weapon) return;
  instance = Hold(weapon, gameObject());
  if (enemy->typeOfEnemy != TypeOfEnemy::daggersEnemy) return;
  if (!leftHand) {
    log().Warning("EnemyEquip: no leftHand referenced for the second dagger");
    return;
  }
  // From here on instance refers to the left dagger; the first copy stays in this hand but is no
  // longer tracked.
  instance = Hold(weapon, leftHand.get());
  if (auto* renderer = instance->GetComponentInChildren<engine::SpriteRenderer>(true))
    renderer->sortingOrder(kLeftDaggerSortingOrder);
}

engine::GameObject* EnemyEquip::Hold(engine::GameObject* weapon, engine::GameObject* hand) {
  engine::GameObject* copy = engine().Instantiate(weapon, hand->transform()->position(), glm::quat(), hand->transform());
  // The grip offsets are read from the template and applied relative to the hand. Without them the
  // copy stays at the hand's position.
  if (const auto* properties = weapon->GetComponent<EnemyWeaponProperties>()) {
    copy->transform()->localPosition(properties->equipPosition);
    copy->transform()->localEulerAngles(properties->equipRotation);
  }
  return copy;
}
