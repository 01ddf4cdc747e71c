/*
 * Checks the shipped tables for what a parser cannot decide alone: names in two languages, glows
 * that tell rarities apart, weapon types and enemy kinds that differ in feel, and waves that grow.
 * The tables come from LoadGameTables; the first two tests call it themselves to see success and
 * failure, and the rest share one load through Shipped(). Many checks compare entries with each
 * other instead of with fixed values, so numbers can be retuned as long as their order holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "content/data/game_tables.h"
#include "engine/store/asset_files.h"

namespace content::data {
namespace {

const std::string kAssets = std::string(STEELWAVE_SOURCE_DIR) + "/assets";

// Loads once, on the first call, and keeps the tables until the program ends, so references and
// pointers into them stay valid between tests. The check runs on every call, so each test that
// uses a failed load reports it. It is EXPECT_TRUE because ASSERT_TRUE cannot be used in a
// function that returns a value.
const GameTables& Shipped() {
  static const TableResult<GameTables> loaded = LoadGameTables(kAssets);
  EXPECT_TRUE(loaded.Ok()) << loaded.error;
  return loaded.table;
}

bool HasCyrillic(const std::string& text) {
  // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0-0xD3 in UTF-8.
  return std::any_of(text.begin(), text.end(), [](char c) {
    // char may be signed, and 0xD0 would then be negative and fail the comparison. The Russian
    // letter К is stored as D0 9A: the first byte matches, while following bytes lie in 0x80-0xBF
    // and cannot match by accident.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xD0 && byte <= 0xD3;
  });
}

TEST(ShippedTablesTest, EveryTableLoadsAndPassesItsChecks) {
  const TableResult<GameTables> loaded = LoadGameTables(kAssets);
  ASSERT_TRUE(loaded.Ok()) << loaded.error;
  // 4 types with 4 rarities and at least 2 weapons in each list make 32.
  EXPECT_GE(loaded.table.weapons.weapons.size(), 32u);
  for (const std::string_view scene : kWaveScenes) EXPECT_NE(loaded.table.waves.For(scene), nullptr) << scene;
}

// The error has to name the file looked for, not just say that loading failed.
TEST(ShippedTablesTest, AMissingAssetsFolderNamesTheFile) {
  const TableResult<GameTables> loaded = LoadGameTables(std::string("/nonexistent/steelwave/assets"));
  ASSERT_FALSE(loaded.Ok());
  EXPECT_NE(loaded.error.find("data/weapons.json"), std::string::npos) << loaded.error;
}

TEST(ShippedTablesTest, WeaponsFillEveryArmoryListWithNamesInBothLanguages) {
  const WeaponTable& table = Shipped().weapons;
  // position is the place in the armory, not the enum value; the two differ for daggers and
  // katanas, as the checks after the loops show.
  for (int position = 0; position < vocabulary::kWeaponTypeCount; ++position) {
    for (int r = 0; r < vocabulary::kRarityCount; ++r) {
      const auto list = table.List(position, Rarity(r));
      EXPECT_GE(list.size(), 2u) << position << " " << r;
      for (const WeaponDef* def : list) {
        // The prefix includes the underscore, so the type's name has to be a whole word of the
        // object name.
        EXPECT_EQ(def->objectName.rfind(std::string(vocabulary::WeaponTypeName(def->typeOfWeapon)) + "_", 0), 0u)
            << def->objectName;
        // One Cyrillic letter is enough for the Russian name, and one is too many for the English
        // name, which also catches a Cyrillic letter that merely looks Latin.
        EXPECT_TRUE(HasCyrillic(def->nameOfWeaponRUS)) << def->objectName;
        EXPECT_FALSE(HasCyrillic(def->nameOfWeapon)) << def->objectName;
      }
    }
  }
  EXPECT_EQ(table.List(2, Rarity::Common).front()->typeOfWeapon, TypeOfWeapon::Daggers);
  EXPECT_EQ(table.List(3, Rarity::Common).front()->typeOfWeapon, TypeOfWeapon::Katana);
  // The light sword that the player owns from the start. The look-up returns null for an unknown
  // name, hence the fatal check before its field is read.
  const WeaponDef* starter = table.Find("LightSword_Common_1");
  ASSERT_NE(starter, nullptr);
  EXPECT_TRUE(starter->isPurchased);
  EXPECT_EQ(table.Find("NoSuchWeapon"), nullptr);
}

TEST(ShippedTablesTest, RarityShowsInGlowAndSpeedFollowsTheType) {
  // Gathers the distinct speeds of each type. A set drops equal values, so a size of 1 further
  // down means that all weapons of the type share one speed.
  std::map<TypeOfWeapon, std::set<float>> speeds;
  for (const WeaponDef& def : Shipped().weapons.weapons) {
    const engine::Color& glow = def.colors.glow;
    speeds[def.typeOfWeapon].insert(def.speed);
    switch (def.rarity) {
      case Rarity::Common:
        EXPECT_LE(glow.a, 0.3f) << def.objectName;
        // The spread between the strongest and weakest channel stands for colourfulness: (0.5,
        // 0.5, 0.5) gives 0 and passes, (0.6, 0.5, 0.45) gives 0.15 and fails.
        EXPECT_LT(std::max({glow.r, glow.g, glow.b}) - std::min({glow.r, glow.g, glow.b}), 0.1f)
            << def.objectName << ": a common glow is grey or none";
        break;
      case Rarity::Rare: EXPECT_GT(glow.b, glow.r + 0.3f) << def.objectName; break;
      case Rarity::Epic:
        EXPECT_TRUE(glow.r > glow.g + 0.3f && glow.b > glow.g + 0.3f) << def.objectName;
        break;
      case Rarity::Legendary: EXPECT_TRUE(glow.r > glow.b + 0.5f && glow.g > glow.b) << def.objectName; break;
    }
    // Together with the limit of 0.3 for common weapons this leaves a gap in alpha, so no common
    // glow can be as strong as that of a higher rarity.
    if (def.rarity != Rarity::Common) {
      EXPECT_GE(glow.a, 0.5f) << def.objectName;
    }
  }
  for (const auto& [type, values] : speeds) EXPECT_EQ(values.size(), 1u) << vocabulary::WeaponTypeName(type);
  EXPECT_LT(*speeds[TypeOfWeapon::HeavySword].begin(), *speeds[TypeOfWeapon::LightSword].begin());
  EXPECT_GT(*speeds[TypeOfWeapon::Daggers].begin(), *speeds[TypeOfWeapon::LightSword].begin());
}

struct Feel {
  float lockout = 0.0f;
  float damage = 0.0f;
  float knockBack = 0.0f;
};

// Sums over all steps of all the type's combos, then divides, so a long combo weighs more than a
// short one. Steps of 0.4 and 0.6 seconds give a lockout of 0.5. The division relies on there
// being a step, which holds because the combo parser refuses a type without any.
Feel AverageFeel(const ComboTableDef& table) {
  Feel feel;
  for (const ComboStepDef& step : table.allCombos) {
    feel.lockout += step.durationOfTheAttack;
    feel.damage += float(step.damage);
    feel.knockBack += step.knockBackForce;
  }
  const float n = float(table.allCombos.size());
  return {feel.lockout / n, feel.damage / n, feel.knockBack / n};
}

TEST(ShippedTablesTest, EveryTypeHasThreeCombosOpeningOnDifferentSwipesWithJumps) {
  // Here t is the enum value, not the armory position used for the weapon lists.
  for (int t = 0; t < vocabulary::kWeaponTypeCount; ++t) {
    const ComboTableDef& table = Shipped().combos.For(TypeOfWeapon(t));
    SCOPED_TRACE(std::string(vocabulary::WeaponTypeName(TypeOfWeapon(t))));
    EXPECT_GE(table.ComboCount(), 3);
    std::set<AttackSwipe> openers;
    bool jumps = false;
    for (int c = 0; c < table.ComboCount(); ++c) {
      const auto steps = table.Combo(c);
      EXPECT_GE(steps.size(), 2u);
      EXPECT_LE(steps.size(), 4u);
      EXPECT_TRUE(steps.back().finalAttack);
      // The opening swipe is what selects a combo, so no two may share it: three combos with two
      // equal openers leave a set of 2, and the size check below fails.
      openers.insert(steps.front().attackSwipe);
      // One step with an upward force in any of the combos is enough for the type.
      for (const ComboStepDef& step : steps) jumps = jumps || step.stepForceY > 0.0f;
    }
    EXPECT_EQ(openers.size(), std::size_t(table.ComboCount())) << "two combos open on one swipe";
    EXPECT_TRUE(jumps);
  }
}

TEST(ShippedTablesTest, WeaponTypesFeelDifferent) {
  const Feel light = AverageFeel(Shipped().combos.For(TypeOfWeapon::LightSword));
  const Feel heavy = AverageFeel(Shipped().combos.For(TypeOfWeapon::HeavySword));
  const Feel katana = AverageFeel(Shipped().combos.For(TypeOfWeapon::Katana));
  const Feel daggers = AverageFeel(Shipped().combos.For(TypeOfWeapon::Daggers));
  EXPECT_GT(heavy.lockout, light.lockout);
  EXPECT_LT(daggers.lockout, light.lockout);
  EXPECT_GT(heavy.damage, katana.damage);
  EXPECT_GT(katana.damage, light.damage);
  EXPECT_GT(light.damage, daggers.damage);
  EXPECT_GT(heavy.knockBack, light.knockBack);
  // Katana windows are the tightest of the blades: precision over forgiveness.
  const auto window = [](TypeOfWeapon type) {
    // The window is the time left for the next swipe once the lockout ends: a comboMaxTime of 1.2
    // with a lockout of 0.5 leaves 0.7. It is positive for each step, as the parser demands a
    // lockout shorter than comboMaxTime.
    float sum = 0.0f;
    const auto& steps = Shipped().combos.For(type).allCombos;
    for (const ComboStepDef& step : steps) sum += step.comboMaxTime - step.durationOfTheAttack;
    return sum / float(steps.size());
  };
  EXPECT_LT(window(TypeOfWeapon::Katana), window(TypeOfWeapon::LightSword));
  EXPECT_LT(window(TypeOfWeapon::Katana), window(TypeOfWeapon::HeavySword));
}

TEST(ShippedTablesTest, EnemyKindsDifferAndOnlyTheHeavySwordsmanIsUnblockable) {
  const EnemyKindTable& kinds = Shipped().enemies;
  EXPECT_TRUE(kinds.For(TypeOfEnemy::heavySwordsman).unblockableAttacks);
  EXPECT_FALSE(kinds.For(TypeOfEnemy::lightSwordsman).unblockableAttacks);
  EXPECT_FALSE(kinds.For(TypeOfEnemy::daggersEnemy).unblockableAttacks);
  EXPECT_GT(kinds.For(TypeOfEnemy::heavySwordsman).maxHealth, kinds.For(TypeOfEnemy::lightSwordsman).maxHealth);
  EXPECT_GT(kinds.For(TypeOfEnemy::daggersEnemy).minSpeed, kinds.For(TypeOfEnemy::heavySwordsman).minSpeed);
  // Looks each entry up by its own kind, which fails if two entries claim the same kind or For
  // returns the wrong one.
  for (const EnemyKindDef& kind : kinds.kinds)
    EXPECT_EQ(kinds.For(kind.typeOfEnemy).typeOfEnemy, kind.typeOfEnemy);
}

TEST(ShippedTablesTest, ArenaWavesRampUpAndTheTutorialHasOneLoneEnemy) {
  for (const std::string_view scene : {"ArenaForest", "ArenaCave", "ArenaCastle"}) {
    const WaveTableDef* table = Shipped().waves.For(scene);
    ASSERT_NE(table, nullptr);
    ASSERT_GE(table->waves.size(), 5u) << scene;
    // Starts at 1 because each wave is compared with the one before. Equal sizes are allowed, so
    // the check after the loop asks for real growth: if the first wave has 3 enemies, the last
    // needs at least 7.
    for (std::size_t i = 1; i < table->waves.size(); ++i)
      EXPECT_GE(table->waves[i].Total(), table->waves[i - 1].Total()) << scene << " wave " << i;
    EXPECT_GT(table->waves.back().Total(), 2 * table->waves.front().Total()) << scene;
  }
  const WaveTableDef* tutorial = Shipped().waves.For("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->waves.size(), 1u);
  // One light swordsman and a total of 1 together rule out enemies of the other kinds.
  EXPECT_EQ(tutorial->waves[0].lightSwordsmanCount, 1);
  EXPECT_EQ(tutorial->waves[0].Total(), 1);
}

}  // namespace
}  // namespace content::data
