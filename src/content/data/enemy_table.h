#pragma once
// The enemy kinds (assets/data/enemies.json): per kind the stats and hit box its template
// gives its Enemy. The enemy template builder reads one EnemyKindDef per kind.

#include <array>
#include <glm/vec2.hpp>
#include <string_view>

#include "content/data/table_result.h"
#include "vocabulary/kinds.h"

namespace engine {
class AssetFiles;
}

namespace content::data {

using vocabulary::TypeOfEnemy;

inline constexpr std::string_view kEnemiesFile = "data/enemies.json";

struct EnemyKindDef {
  TypeOfEnemy typeOfEnemy = TypeOfEnemy::lightSwordsman;
  int minSpeed = 0;  // run speed, world units per second, inclusive
  int maxSpeed = 1;  // exclusive bound
  int maxHealth = 100;
  bool unblockableAttacks = false;
  int damage = 0;                   // one hit on the player
  float AttackCooldownTime = 1.0f;  // seconds between two attacks
  float attackRangeX = 1.0f;        // hit box size, world units
  float attackRangeY = 1.0f;
  glm::vec2 attackPosOffset{0.5f, 0.0f};  // hit box centre from the root, facing right
};

struct EnemyKindTable {
  std::array<EnemyKindDef, vocabulary::kEnemyKindCount> kinds;  // indexed by the TypeOfEnemy number

  const EnemyKindDef& For(TypeOfEnemy kind) const { return kinds[std::size_t(kind)]; }
};

TableResult<EnemyKindTable> ParseEnemyKindTable(std::string_view text, std::string_view file = kEnemiesFile);
TableResult<EnemyKindTable> LoadEnemyKindTable(const engine::AssetFiles& assets);

}  // namespace content::data
