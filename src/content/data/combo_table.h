#pragma once
// The combo tables (assets/data/combos.json): for each weapon type the steps of all its combos,
// the fields of one combo step as the combat controller reads them, and the hit box size. The
// weapon template builder copies a type's steps into the weapon's combat controller.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/table_result.h"
#include "vocabulary/kinds.h"

namespace engine {
class AssetFiles;
}

namespace content::data {

using vocabulary::AttackSwipe;
using vocabulary::TypeOfWeapon;

inline constexpr std::string_view kCombosFile = "data/combos.json";

// One step of one combo, fields in the combat controller's order.
struct ComboStepDef {
  std::string nameOfTheCombo;
  AttackSwipe attackSwipe = AttackSwipe::Up;
  std::string animTriger;
  float comboMaxTime = 0.0f;         // seconds: the window for the next step
  float durationOfTheAttack = 0.0f;  // seconds: the lockout before any new step
  float stepForceX = 0.0f;
  float stepForceY = 0.0f;  // also the upward impulse of a jumping attack
  float knockBackForce = 0.0f;
  int damage = 0;
  bool finalAttack = false;
  int comboIndex = 0;
  int attackIndex = 0;
};

struct ComboTableDef {
  TypeOfWeapon type = TypeOfWeapon::LightSword;
  float attackRangeX = 1.0f;  // hit box width, world units
  float attackRangeY = 1.0f;  // hit box height, world units
  // Every combo's steps, each combo in attackIndex order; combo indices run 0, 1, 2 …
  std::vector<ComboStepDef> allCombos;

  int ComboCount() const;
  // The steps of one combo in order.
  std::vector<ComboStepDef> Combo(int comboIndex) const;
};

struct ComboTables {
  std::array<ComboTableDef, vocabulary::kWeaponTypeCount> byType;  // indexed by the TypeOfWeapon number

  const ComboTableDef& For(TypeOfWeapon type) const { return byType[std::size_t(type)]; }
};

TableResult<ComboTables> ParseComboTables(std::string_view text, std::string_view file = kCombosFile);
TableResult<ComboTables> LoadComboTables(const engine::AssetFiles& assets);

}  // namespace content::data
