#pragma once
// What the armory's stats card tells of a weapon: its blows' damage, its walking speed and its
// reach, read from the game's tables (speed from the weapon table, damage and reach from its
// type's combo table, which every weapon of the type fights with), and how full each bar is.

#include "content/data/game_tables.h"

namespace content::menus {

struct WeaponStats {
  float damage = 0.0f;  // the mean damage of one blow over every step of the type's combos
  float speed = 0.0f;   // world units per second
  float reach = 0.0f;   // the hit box's width in front of the fighter, world units
};

WeaponStats StatsOf(const data::GameTables& tables, const data::WeaponDef& weapon);
// The largest of each stat over every weapon of the table: a bar is full at it.
WeaponStats LargestStats(const data::GameTables& tables);
// How full a bar of `value` is on a scale up to `largest`, 0 to 1.
float BarFill(float value, float largest);

}  // namespace content::menus
