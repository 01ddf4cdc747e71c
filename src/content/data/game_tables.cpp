/*
 * Loads the weapon, combo, enemy and wave tables in that order and stops at the first that fails,
 * returning its error line unchanged.
 */
#include "content/data/game_tables.h"

#include "engine/store/asset_files.h"

namespace content::data {

TableResult<GameTables> LoadGameTables(const engine::AssetFiles& assets) {
  TableResult<GameTables> result;
  auto weapons = LoadWeaponTable(assets);
  if (!weapons.Ok()) return TableResult<GameTables>::Failure(weapons.error);
  auto combos = LoadComboTables(assets);
  if (!combos.Ok()) return TableResult<GameTables>::Failure(combos.error);
  auto enemies = LoadEnemyKindTable(assets);
  if (!enemies.Ok()) return TableResult<GameTables>::Failure(enemies.error);
  auto waves = LoadWaveTables(assets);
  if (!waves.Ok()) return TableResult<GameTables>::Failure(waves.error);
  // Tables are moved in only after all four have loaded, so a failed result never carries some of
  // them.
  result.table.weapons = std::move(weapons.table);
  result.table.combos = std::move(combos.table);
  result.table.enemies = std::move(enemies.table);
  result.table.waves = std::move(waves.table);
  return result;
}

TableResult<GameTables> LoadGameTables(const std::string& assetsDir) {
  return LoadGameTables(engine::AssetFiles(assetsDir));
}

}  // namespace content::data
