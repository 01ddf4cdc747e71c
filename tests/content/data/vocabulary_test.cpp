/*
 * Pins down the names that data files and captions use for weapon types, rarities, enemy kinds and
 * swipes. Each value must survive the trip to its name and back, and a name that is not an exact
 * match must give no value.
 */
#include "content/data/vocabulary.h"

#include <gtest/gtest.h>

namespace content::data {
namespace {

TEST(VocabularyTest, ArmoryPositionsPutDaggersBeforeKatanas) {
  EXPECT_EQ(ArmoryPosition(WeaponType::LightSword), 0);
  EXPECT_EQ(ArmoryPosition(WeaponType::HeavySword), 1);
  EXPECT_EQ(ArmoryPosition(WeaponType::Daggers), 2);
  EXPECT_EQ(ArmoryPosition(WeaponType::Katana), 3);
  // The enum has katanas before daggers, the reverse of the armory, so using one number as the
  // other would swap the two lists.
  EXPECT_EQ(int(WeaponType::Katana), 2);
  EXPECT_EQ(int(WeaponType::Daggers), 3);
  EXPECT_EQ(WeaponTypeCaption(WeaponType::Daggers, true), "Daggers");
  EXPECT_EQ(WeaponTypeCaption(WeaponType::Daggers, false), "Кинжалы");
  EXPECT_EQ(WeaponTypeCaption(WeaponType::HeavySword, false), "Тяжелый меч");
  EXPECT_EQ(RarityCaption(Rarity::Epic, false), "Эпический");
  EXPECT_EQ(RarityCaption(Rarity::Legendary, true), "Legendary");
}

TEST(VocabularyTest, NamesReadBackAndUnknownNamesAreRefused) {
  for (int t = 0; t < kWeaponTypeCount; ++t)
    EXPECT_EQ(WeaponTypeFromName(WeaponTypeName(WeaponType(t))), WeaponType(t));
  for (int r = 0; r < kRarityCount; ++r) EXPECT_EQ(RarityFromListName(RarityListName(Rarity(r))), Rarity(r));
  for (int k = 0; k < kEnemyKindCount; ++k)
    EXPECT_EQ(EnemyKindFromName(EnemyKindName(EnemyKind(k))), EnemyKind(k));
  EXPECT_EQ(AttackSwipeFromName("LeftOrRight"), AttackSwipe::LeftOrRight);
  EXPECT_EQ(WeaponTypeName(WeaponType::LightSword), "LightSword");
  // Matching is exact: case, a plural, a space or an empty text all count.
  for (const char* wrong : {"lightsword", "Katanas", "", "Light Sword"})
    EXPECT_FALSE(WeaponTypeFromName(wrong));
  EXPECT_FALSE(AttackSwipeFromName("up"));
  EXPECT_FALSE(EnemyKindFromName("LightSwordsman"));
  // The list name is lower case, as in the weapon file; the capitalised form is the caption.
  EXPECT_FALSE(RarityFromListName("Common"));
}

}  // namespace
}  // namespace content::data
