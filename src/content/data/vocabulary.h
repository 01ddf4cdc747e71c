#pragma once
// The names the data tables and the game share: weapon types with their numbers and armory
// positions, rarities, swipes and enemy kinds. Loaders parse them from text; builders and the
// armory turn them back into the exact strings the animation controllers and saves compare.

#include <array>
#include <optional>
#include <string_view>

namespace content::data {

// Numbers as the game stores them; the armory lists the types in another order (below).
enum class WeaponType { LightSword = 0, HeavySword = 1, Katana = 2, Daggers = 3 };
inline constexpr int kWeaponTypeCount = 4;

// Armory positions of the type filter: 0 light swords, 1 heavy swords, 2 daggers, 3 katanas.
inline constexpr std::array<WeaponType, kWeaponTypeCount> kArmoryTypeOrder = {
    WeaponType::LightSword, WeaponType::HeavySword, WeaponType::Daggers, WeaponType::Katana};

enum class Rarity { Common = 0, Rare = 1, Epic = 2, Legendary = 3 };
inline constexpr int kRarityCount = 4;

enum class AttackSwipe { Up = 0, Down = 1, LeftOrRight = 2 };

enum class EnemyKind { lightSwordsman = 0, heavySwordsman = 1, daggersEnemy = 2 };
inline constexpr int kEnemyKindCount = 3;

// "LightSword", "HeavySword", "Katana", "Daggers": also the weapon-type animation triggers.
std::string_view WeaponTypeName(WeaponType type);
std::optional<WeaponType> WeaponTypeFromName(std::string_view name);
int ArmoryPosition(WeaponType type);
// "Light Sword" / "Легкий меч" and the other type captions of the armory filter.
std::string_view WeaponTypeCaption(WeaponType type, bool english);

// "common", "rare", "epic", "legendary": the armory's list names.
std::string_view RarityListName(Rarity rarity);
std::optional<Rarity> RarityFromListName(std::string_view name);
std::string_view RarityCaption(Rarity rarity, bool english);

std::string_view AttackSwipeName(AttackSwipe swipe);
std::optional<AttackSwipe> AttackSwipeFromName(std::string_view name);

std::string_view EnemyKindName(EnemyKind kind);
std::optional<EnemyKind> EnemyKindFromName(std::string_view name);

}  // namespace content::data
