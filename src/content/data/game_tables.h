#pragma once
// Every data table the game ships, loaded and checked together at start. The app loads them
// once from the assets folder before the first scene and stops with the error line if any table
// is wrong; scene and template builders then read the records.

#include <string>

#include "content/data/combo_table.h"
#include "content/data/enemy_table.h"
#include "content/data/table_result.h"
#include "content/data/wave_table.h"
#include "content/data/weapon_table.h"

namespace engine {
class AssetFiles;
}

namespace content::data {

struct GameTables {
  WeaponTable weapons;
  ComboTables combos;
  EnemyKindTable enemies;
  WaveTables waves;
};

// The first failing table's error line, or all four tables.
TableResult<GameTables> LoadGameTables(const engine::AssetFiles& assets);
// The same from an assets folder path (independent of the current directory when absolute).
TableResult<GameTables> LoadGameTables(const std::string& assetsDir);

}  // namespace content::data
