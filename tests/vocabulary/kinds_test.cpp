/*
 * Pins the numbers, names, captions and armory positions of the vocabulary's enums. Names must
 * survive the trip from value to text and back, while unknown text and numbers outside an enum are
 * refused in their own ways: a false result for text, an empty name for numbers.
 */
#include "vocabulary/kinds.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vocabulary {
namespace {

TEST(VocabularyTest, StoredNumbersNamesAndArmoryPositions) {
  struct Case {
    TypeOfWeapon type;
    int number;
    std::string_view name;
    // Separate from the stored number: Katana is number 2 at position 3, Daggers number 3 at
    // position 2.
    int armoryPosition;
    std::string_view english, russian;
  };
  const Case cases[] = {
      {TypeOfWeapon::LightSword, 0, "LightSword", 0, "Light Sword", "Легкий меч"},
      {TypeOfWeapon::HeavySword, 1, "HeavySword", 1, "Heavy Sword", "Тяжелый меч"},
      {TypeOfWeapon::Katana, 2, "Katana", 3, "Katana", "Катана"},
      {TypeOfWeapon::Daggers, 3, "Daggers", 2, "Daggers", "Кинжалы"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(int(c.type), c.number);
    EXPECT_EQ(WeaponTypeName(c.type), c.name);
    EXPECT_EQ(ArmoryPosition(c.type), c.armoryPosition);
    // The order table must be the inverse of ArmoryPosition: Katana gives 3, and entry 3 gives
    // Katana back. Changing one without the other fails here.
    EXPECT_EQ(kArmoryTypeOrder[std::size_t(c.armoryPosition)], c.type);
    EXPECT_EQ(WeaponTypeCaption(c.type, true), c.english);
    EXPECT_EQ(WeaponTypeCaption(c.type, false), c.russian);
  }
  EXPECT_EQ(RarityCaption(Rarity::Epic, false), std::string_view("Эпический"));
  EXPECT_EQ(RarityCaption(Rarity::Legendary, true), std::string_view("Legendary"));
  EXPECT_EQ(EnemyKindName(TypeOfEnemy::daggersEnemy), std::string_view("daggersEnemy"));
  EXPECT_EQ(AttackSwipeName(AttackSwipe::LeftOrRight), std::string_view("LeftOrRight"));
}

TEST(VocabularyTest, NamesReadBackAndUnknownNamesAreRefused) {
  // These loops cast every index below the count, so they rely on enumerators running from 0
  // without gaps.
  for (int t = 0; t < kWeaponTypeCount; ++t)
    EXPECT_EQ(WeaponTypeFromName(WeaponTypeName(TypeOfWeapon(t))), TypeOfWeapon(t));
  for (int r = 0; r < kRarityCount; ++r) EXPECT_EQ(RarityFromListName(RarityListName(Rarity(r))), Rarity(r));
  for (int s = 0; s < kAttackSwipeCount; ++s)
    EXPECT_EQ(AttackSwipeFromName(AttackSwipeName(AttackSwipe(s))), AttackSwipe(s));
  for (int k = 0; k < kEnemyKindCount; ++k)
    EXPECT_EQ(EnemyKindFromName(EnemyKindName(TypeOfEnemy(k))), TypeOfEnemy(k));
  // Matching is exact: wrong case, an extra letter, empty text and the spaced English caption are
  // all refused.
  for (const char* wrong : {"lightsword", "Katanas", "", "Light Sword"}) EXPECT_FALSE(WeaponTypeFromName(wrong));
  EXPECT_FALSE(AttackSwipeFromName("up"));
  EXPECT_FALSE(EnemyKindFromName("LightSwordsman"));
  EXPECT_FALSE(RarityFromListName("Common"));
}

TEST(VocabularyTest, AnOutOfRangeNumberHasTheEmptyName) {
  // The -1 below matters as much as the numbers that are too high: a check of the upper bound
  // alone would let it through.
  EXPECT_EQ(WeaponTypeName(TypeOfWeapon(7)), std::string_view(""));
  EXPECT_EQ(RarityListName(Rarity(-1)), std::string_view(""));
  EXPECT_EQ(EnemyKindName(TypeOfEnemy(3)), std::string_view(""));
}

}  // namespace
}  // namespace vocabulary
