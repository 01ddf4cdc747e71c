/*
 * Derives a weapon's bar values from the game tables: StatsOf gives one weapon's figures,
 * LargestStats the scale over all weapons, and BarFill the share of the two.
 */
#include "content/frontend/weapon_stats.h"

#include <algorithm>

namespace content::menus {

WeaponStats StatsOf(const data::GameTables& tables, const data::WeaponDef& weapon) {
  const data::ComboTableDef& combos = tables.combos.For(weapon.typeOfWeapon);
  WeaponStats stats;
  stats.speed = weapon.speed;
  stats.reach = combos.attackRangeX;
  // Guards the division: a type without combo steps keeps damage 0. Steps of 10, 10 and 25 give 45
  // / 3 = 15.
  if (!combos.allCombos.empty()) {
    int total = 0;
    for (const data::ComboStepDef& step : combos.allCombos) total += step.damage;
    stats.damage = float(total) / float(combos.allCombos.size());
  }
  return stats;
}

WeaponStats LargestStats(const data::GameTables& tables) {
  WeaponStats largest;
  for (const data::WeaponDef& weapon : tables.weapons.weapons) {
    const WeaponStats stats = StatsOf(tables, weapon);
    largest.damage = std::max(largest.damage, stats.damage);
    largest.speed = std::max(largest.speed, stats.speed);
    largest.reach = std::max(largest.reach, stats.reach);
  }
  return largest;
}

// A value of 3 on a scale of 4 fills 0.75; a scale of 0, as from an empty table, gives 0.
float BarFill(float value, float largest) { return largest > 0.0f ? std::clamp(value / largest, 0.0f, 1.0f) : 0.0f; }

}  // namespace content::menus
