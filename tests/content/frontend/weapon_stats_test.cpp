// The stats card's figures: speed from the weapon table, damage and reach from the weapon type's
// combo table, and the bars measured against the largest of the whole table.

#include "content/frontend/weapon_stats.h"

#include <gtest/gtest.h>

namespace {

using content::data::ComboStepDef;
using content::data::GameTables;
using content::data::WeaponDef;
using content::menus::BarFill;
using content::menus::LargestStats;
using content::menus::StatsOf;
using vocabulary::TypeOfWeapon;

// Builds a small weapon table and combo table by hand, from which the tests work out each weapon's
// figures, the largest of each and how full a bar is. Two light swords share one combo set and
// differ in speed, while the heavy sword has its own. Katana is left without combos, which the
// second test relies on.
GameTables Tables() {
  GameTables tables;
  auto& light = tables.combos.byType[std::size_t(TypeOfWeapon::LightSword)];
  light.attackRangeX = 1.3f;
  // The damage figure is the mean over the steps: 20 + 22 + 34 = 76, and 76 / 3 is about 25.33.
  // The heavy sword's is 90 / 2 = 45.
  for (int damage : {20, 22, 34}) light.allCombos.push_back(ComboStepDef{.damage = damage});
  auto& heavy = tables.combos.byType[std::size_t(TypeOfWeapon::HeavySword)];
  heavy.attackRangeX = 1.6f;
  for (int damage : {40, 50}) heavy.allCombos.push_back(ComboStepDef{.damage = damage});
  WeaponDef sword{.objectName = "LightSword_Common_1", .typeOfWeapon = TypeOfWeapon::LightSword, .speed = 6.5f};
  WeaponDef fast{.objectName = "LightSword_Rare_1", .typeOfWeapon = TypeOfWeapon::LightSword, .speed = 7.5f};
  WeaponDef maul{.objectName = "HeavySword_Common_1", .typeOfWeapon = TypeOfWeapon::HeavySword, .speed = 5.0f};
  tables.weapons.weapons = {sword, fast, maul};
  return tables;
}

TEST(WeaponStatsTest, SpeedIsTheWeaponsOwnDamageAndReachAreItsTypes) {
  const GameTables tables = Tables();
  struct Case {
    std::size_t weapon;
    float damage, speed, reach;
  };
  const Case cases[] = {{0, 76.0f / 3.0f, 6.5f, 1.3f}, {1, 76.0f / 3.0f, 7.5f, 1.3f}, {2, 45.0f, 5.0f, 1.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tables.weapons.weapons[c.weapon].objectName);
    const content::menus::WeaponStats stats = StatsOf(tables, tables.weapons.weapons[c.weapon]);
    EXPECT_FLOAT_EQ(stats.damage, c.damage);
    EXPECT_FLOAT_EQ(stats.speed, c.speed);
    EXPECT_FLOAT_EQ(stats.reach, c.reach);
  }
  // Each figure's maximum is taken on its own, so they need not belong to one weapon: damage and
  // reach come from the heavy sword, speed from the rare light sword.
  const content::menus::WeaponStats largest = LargestStats(tables);
  EXPECT_FLOAT_EQ(largest.damage, 45.0f);
  EXPECT_FLOAT_EQ(largest.speed, 7.5f);
  EXPECT_FLOAT_EQ(largest.reach, 1.6f);
}

TEST(WeaponStatsTest, ATypeWithNoCombosHasNoDamageAndBarsStayWithinTheirEnds) {
  GameTables tables = Tables();
  tables.weapons.weapons.push_back(WeaponDef{.objectName = "Katana_Common_1", .typeOfWeapon = TypeOfWeapon::Katana});
  // With no steps there is nothing to average, and the result is 0 rather than a division by zero.
  EXPECT_FLOAT_EQ(StatsOf(tables, tables.weapons.weapons.back()).damage, 0.0f);
  struct Case {
    float value, largest, fill;
  };
  // The fill is value over largest, held between 0 and 1: 3 of 6 gives 0.5, 7 of 6 stops at 1 and
  // -1 of 6 at 0. A largest of 0 gives an empty bar.
  for (const Case& c : {Case{3.0f, 6.0f, 0.5f}, Case{6.0f, 6.0f, 1.0f}, Case{0.0f, 6.0f, 0.0f}, Case{7.0f, 6.0f, 1.0f},
                        Case{3.0f, 0.0f, 0.0f}, Case{-1.0f, 6.0f, 0.0f}})
    EXPECT_FLOAT_EQ(BarFill(c.value, c.largest), c.fill) << c.value << " of " << c.largest;
}

}  // namespace
