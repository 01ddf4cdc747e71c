#pragma once
// Builds the weapons the enemy fighters carry, one per enemy kind: the painted blade of the
// kind's weapon type in dark, blackened colours, with EnemyWeaponProperties saying how it sits
// in the hand. The enemy template builder hands them to EnemyEquip.

#include "content/data/game_tables.h"
#include "engine/core/engine.h"

namespace content::templates {

inline constexpr const char* kEnemyLightSwordName = "EnemyLightSword";
inline constexpr const char* kEnemyHeavySwordName = "EnemyHeavySword";
inline constexpr const char* kEnemyDaggersName = "EnemyDaggers";
// Drawing order of an enemy's weapon in its main hand (between forearm and fist).
inline constexpr int kEnemyWeaponSortingOrder = 60;

struct EnemyWeaponTemplates {
  engine::Ref<engine::GameObject> lightSword;
  engine::Ref<engine::GameObject> heavySword;
  engine::Ref<engine::GameObject> daggers;

  // The template of an enemy kind.
  engine::GameObject* For(vocabulary::TypeOfEnemy kind) const;
};

// The enemy's version of a weapon: same shape and pose, darkened, without glow.
content::data::WeaponDef EnemyWeaponDef(const content::data::WeaponDef& base, std::string objectName);

// Takes each kind's shape and pose from the first weapon of its type in the table.
EnemyWeaponTemplates BuildEnemyWeaponTemplates(engine::Engine& engine, const content::data::GameTables& tables);

}  // namespace content::templates
