/*
 * Maps the enums for weapon types, rarities, swipes and enemy kinds to the names used in data and
 * back, and supplies weapon and rarity captions in English and Russian. Name tables are indexed by
 * enum number, and FromName searches the same tables in reverse, so both directions agree. Weapon
 * captions differ: they are indexed by armory position.
 */
#include "content/data/vocabulary.h"

namespace content::data {
namespace {

// Positions here are the enum numbers, so these arrays must be reordered together with their
// enums.
constexpr std::array<std::string_view, kWeaponTypeCount> kTypeNames = {"LightSword", "HeavySword", "Katana",
                                                                       "Daggers"};
constexpr std::array<std::string_view, kRarityCount> kRarityNames = {"common", "rare", "epic", "legendary"};
constexpr std::array<std::string_view, 3> kSwipeNames = {"Up", "Down", "LeftOrRight"};
constexpr std::array<std::string_view, kEnemyKindCount> kEnemyNames = {"lightSwordsman", "heavySwordsman",
                                                                       "daggersEnemy"};

// The match is exact, including case: "katana" finds nothing while "Katana" gives the enum value
// 2, its position. An unknown name gives nullopt, and the caller decides whether that is an error.
template <class Enum, std::size_t N>
std::optional<Enum> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return Enum(i);
  }
  return std::nullopt;
}

}  // namespace

// The at() call throws std::out_of_range for a number outside the table instead of reading past
// it.
std::string_view WeaponTypeName(WeaponType type) { return kTypeNames.at(std::size_t(type)); }

std::optional<WeaponType> WeaponTypeFromName(std::string_view name) {
  return FromName<WeaponType>(kTypeNames, name);
}

// Searches the armory order for the type, the reverse of indexing it. A type not listed there
// gives 0, the same answer as the first entry.
int ArmoryPosition(WeaponType type) {
  for (int i = 0; i < kWeaponTypeCount; ++i) {
    if (kArmoryTypeOrder[std::size_t(i)] == type) return i;
  }
  return 0;
}

std::string_view WeaponTypeCaption(WeaponType type, bool english) {
  // Listed in armory order, with Daggers before Katana, unlike kTypeNames. A change to
  // kArmoryTypeOrder needs the same change in both caption arrays, or weapons show each other's
  // names.
  static constexpr std::array<std::string_view, kWeaponTypeCount> kEnglish = {"Light Sword", "Heavy Sword",
                                                                              "Daggers", "Katana"};
  static constexpr std::array<std::string_view, kWeaponTypeCount> kRussian = {"Легкий меч", "Тяжелый меч",
                                                                              "Кинжалы", "Катана"};
  const auto position = std::size_t(ArmoryPosition(type));
  return english ? kEnglish[position] : kRussian[position];
}

std::string_view RarityListName(Rarity rarity) { return kRarityNames.at(std::size_t(rarity)); }

std::optional<Rarity> RarityFromListName(std::string_view name) {
  return FromName<Rarity>(kRarityNames, name);
}

std::string_view RarityCaption(Rarity rarity, bool english) {
  // Indexed directly by the rarity number, with no armory order in between.
  static constexpr std::array<std::string_view, kRarityCount> kEnglish = {"Common", "Rare", "Epic",
                                                                          "Legendary"};
  static constexpr std::array<std::string_view, kRarityCount> kRussian = {"Обычный", "Редкий", "Эпический",
                                                                          "Легендарный"};
  return english ? kEnglish.at(std::size_t(rarity)) : kRussian.at(std::size_t(rarity));
}

std::string_view AttackSwipeName(AttackSwipe swipe) { return kSwipeNames.at(std::size_t(swipe)); }

std::optional<AttackSwipe> AttackSwipeFromName(std::string_view name) {
  return FromName<AttackSwipe>(kSwipeNames, name);
}

std::string_view EnemyKindName(EnemyKind kind) { return kEnemyNames.at(std::size_t(kind)); }

std::optional<EnemyKind> EnemyKindFromName(std::string_view name) {
  return FromName<EnemyKind>(kEnemyNames, name);
}

}  // namespace content::data
