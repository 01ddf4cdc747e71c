#pragma once
// The game's weapon vocabulary: the names of the weapon types as the game passes and compares
// them (also the weapon-type animation triggers), the armory's order of types and rarities, and
// their display names in English and Russian. Read by the combat code and the armory screens.

#include <array>
#include <string>

#include "armory/weapon_properties.h"

using TypeOfWeapon = WeaponProperties::TypeOfWeapon;

inline const char* WeaponTypeName(TypeOfWeapon type) {
  switch (type) {
    case TypeOfWeapon::LightSword:
      return "LightSword";
    case TypeOfWeapon::HeavySword:
      return "HeavySword";
    case TypeOfWeapon::Katana:
      return "Katana";
    case TypeOfWeapon::Daggers:
      return "Daggers";
  }
  return "";
}

// The armory lists types by position: 0 light swords, 1 heavy swords, 2 daggers, 3 katanas.
inline constexpr std::array<TypeOfWeapon, 4> kArmoryTypeOrder = {TypeOfWeapon::LightSword, TypeOfWeapon::HeavySword,
                                                                 TypeOfWeapon::Daggers, TypeOfWeapon::Katana};
// The armory position of a type, the inverse of kArmoryTypeOrder.
inline int ArmoryPositionOf(TypeOfWeapon type) {
  for (int i = 0; i < int(kArmoryTypeOrder.size()); ++i)
    if (kArmoryTypeOrder[i] == type) return i;
  return 0;
}

struct WeaponDisplayName {
  const char* english;
  const char* russian;
};

// By armory position.
inline constexpr std::array<WeaponDisplayName, 4> kWeaponTypeDisplayNames = {{
    {"Light Sword", "Легкий меч"},
    {"Heavy Sword", "Тяжелый меч"},
    {"Daggers", "Кинжалы"},
    {"Katana", "Катана"},
}};

// Rarity is the list a weapon stands in, by position 0 common to 3 legendary.
inline constexpr std::array<const char*, 4> kRarityListNames = {"common", "rare", "epic", "legendary"};
inline constexpr std::array<WeaponDisplayName, 4> kRarityDisplayNames = {{
    {"Common", "Обычный"},
    {"Rare", "Редкий"},
    {"Epic", "Эпический"},
    {"Legendary", "Легендарный"},
}};
