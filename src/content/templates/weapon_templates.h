#pragma once
// Builds one weapon template per entry of the weapon table: the painted weapon (grip at the
// pivot), its description (WeaponProperties), its combat controller with its type's combo table
// (AttackSystem), and its effects (WeaponEffectsManager): in combat a trail tagged "SwordTrail"
// shown while attacking and a glow tagged "SwordGlow"; in the menus a stronger glow. Called once
// at start; scenes find the templates by object name (the saved identity of a weapon).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "combat/attack_characteristics.h"
#include "content/data/game_tables.h"
#include "vocabulary/layers.h"
#include "engine/core/engine.h"
#include "vocabulary/names.h"

namespace content::templates {

inline constexpr std::string_view kStartWeaponName = "LightSword_Common_1";
// Drawing orders around the fighter's main hand (forearm 59, fist 61).
inline constexpr int kWeaponSortingOrder = 60;
inline constexpr int kWeaponGlowSortingOrder = 59;
inline constexpr int kWeaponTrailSortingOrder = 57;
// Names of the effect objects inside a weapon template.
inline constexpr const char* kGameplayEffectsName = "GameplayEffects";
inline constexpr const char* kArmoryEffectsName = "ArmoryEffects";

struct WeaponTemplates {
  // In the table's order (armory type position, rarity, list order).
  std::vector<engine::Ref<engine::GameObject>> all;
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> byName;

  // The template of that object name; null, with one log line, when there is none.
  engine::GameObject* Find(std::string_view objectName) const;
  engine::GameObject* startWeapon() const { return Find(kStartWeaponName); }
};

// A type's combo table as the combat controller holds it, steps in table order.
std::vector<AttackCharacteristics> ToAttackCharacteristics(const content::data::ComboTableDef& table);

// Paints every weapon and its icon into atlas pages of the engine's render system (added when
// the engine has none) and makes the templates in the engine's template store.
WeaponTemplates BuildWeaponTemplates(engine::Engine& engine, const content::data::GameTables& tables);

}  // namespace content::templates
