#pragma once
// The kinds the game and its data share: weapon types, rarities, combo swipes and enemy kinds.
// Each value has the exact name the game passes and compares (also the animation triggers and the
// keys of the data tables); the numbers are the ones the game stores and tables index by.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vocabulary {

enum class TypeOfWeapon { LightSword = 0, HeavySword = 1, Katana = 2, Daggers = 3 };
inline constexpr int kWeaponTypeCount = 4;

enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
inline constexpr int kRarityCount = 4;

enum class AttackSwipe { Up = 0, Down = 1, LeftOrRight = 2 };
inline constexpr int kAttackSwipeCount = 3;

enum class TypeOfEnemy { lightSwordsman = 0, heavySwordsman = 1, daggersEnemy = 2 };
inline constexpr int kEnemyKindCount = 3;

// Every name of a kind, by its number.
inline constexpr std::array<const char*, kWeaponTypeCount> kWeaponTypeNames = {"LightSword", "HeavySword", "Katana",
                                                                               "Daggers"};
inline constexpr std::array<const char*, kRarityCount> kRarityListNames = {"common", "rare", "epic", "legendary"};
inline constexpr std::array<const char*, kAttackSwipeCount> kSwipeNames = {"Up", "Down", "LeftOrRight"};
inline constexpr std::array<const char*, kEnemyKindCount> kEnemyKindNames = {"lightSwordsman", "heavySwordsman",
                                                                             "daggersEnemy"};

namespace detail {
template <class Enum, std::size_t N>
constexpr std::optional<Enum> FromName(const std::array<const char*, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (std::string_view(names[i]) == name) return Enum(i);
  return std::nullopt;
}
// Out-of-range numbers (a damaged save or a cast) read as the empty name.
template <std::size_t N>
constexpr const char* NameAt(const std::array<const char*, N>& names, int index) {
  return index >= 0 && index < int(N) ? names[std::size_t(index)] : "";
}
}  // namespace detail

// "LightSword", "HeavySword", "Katana", "Daggers": also the weapon-type animation triggers.
constexpr const char* WeaponTypeName(TypeOfWeapon type) { return detail::NameAt(kWeaponTypeNames, int(type)); }
constexpr std::optional<TypeOfWeapon> WeaponTypeFromName(std::string_view name) {
  return detail::FromName<TypeOfWeapon>(kWeaponTypeNames, name);
}

// The armory lists types by position: 0 light swords, 1 heavy swords, 2 daggers, 3 katanas.
inline constexpr std::array<TypeOfWeapon, kWeaponTypeCount> kArmoryTypeOrder = {
    TypeOfWeapon::LightSword, TypeOfWeapon::HeavySword, TypeOfWeapon::Daggers, TypeOfWeapon::Katana};
// The armory position of a type, the inverse of kArmoryTypeOrder.
constexpr int ArmoryPosition(TypeOfWeapon type) {
  for (int i = 0; i < kWeaponTypeCount; ++i)
    if (kArmoryTypeOrder[std::size_t(i)] == type) return i;
  return 0;
}

// The armory filter's captions: "Light Sword" / "Легкий меч" and the others.
constexpr const char* WeaponTypeCaption(TypeOfWeapon type, bool english) {
  constexpr std::array<const char*, kWeaponTypeCount> kEnglish = {"Light Sword", "Heavy Sword", "Daggers", "Katana"};
  constexpr std::array<const char*, kWeaponTypeCount> kRussian = {"Легкий меч", "Тяжелый меч", "Кинжалы", "Катана"};
  const auto position = std::size_t(ArmoryPosition(type));
  return english ? kEnglish[position] : kRussian[position];
}

// Rarity is the list a weapon stands in, by position 0 common to 3 legendary: "common", "rare",
// "epic", "legendary".
constexpr const char* RarityListName(Rarity rarity) { return detail::NameAt(kRarityListNames, int(rarity)); }
constexpr std::optional<Rarity> RarityFromListName(std::string_view name) {
  return detail::FromName<Rarity>(kRarityListNames, name);
}
constexpr const char* RarityCaption(Rarity rarity, bool english) {
  constexpr std::array<const char*, kRarityCount> kEnglish = {"Common", "Rare", "Epic", "Legendary"};
  constexpr std::array<const char*, kRarityCount> kRussian = {"Обычный", "Редкий", "Эпический", "Легендарный"};
  return english ? detail::NameAt(kEnglish, int(rarity)) : detail::NameAt(kRussian, int(rarity));
}

// A combo step's swipe is compared by this name: "Up", "Down", "LeftOrRight".
constexpr const char* AttackSwipeName(AttackSwipe swipe) { return detail::NameAt(kSwipeNames, int(swipe)); }
constexpr std::optional<AttackSwipe> AttackSwipeFromName(std::string_view name) {
  return detail::FromName<AttackSwipe>(kSwipeNames, name);
}

// "lightSwordsman", "heavySwordsman", "daggersEnemy": the keys of the enemy and wave tables.
constexpr const char* EnemyKindName(TypeOfEnemy kind) { return detail::NameAt(kEnemyKindNames, int(kind)); }
constexpr std::optional<TypeOfEnemy> EnemyKindFromName(std::string_view name) {
  return detail::FromName<TypeOfEnemy>(kEnemyKindNames, name);
}

}  // namespace vocabulary
