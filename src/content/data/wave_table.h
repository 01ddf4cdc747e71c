#pragma once
// The wave tables (assets/data/waves.json): per scene with a wave spawner ("ArenaForest",
// "ArenaCave", "ArenaCastle", "Tutorial") the pause between waves and the waves in order; the
// last wave repeats for the rest of the match. The scene builders fill the spawner from them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/table_result.h"
#include "vocabulary/kinds.h"
#include "vocabulary/names.h"

namespace engine {
class AssetFiles;
}

namespace content::data {

using vocabulary::TypeOfEnemy;

inline constexpr std::string_view kWavesFile = "data/waves.json";
inline constexpr std::array<std::string_view, 4> kWaveScenes = {vocabulary::scenes::kArenaForest, vocabulary::scenes::kArenaCave,
                                                                vocabulary::scenes::kArenaCastle,
                                                                vocabulary::scenes::kTutorial};

// One row of a wave table; the scene adds the three enemy templates.
struct WaveDef {
  int lightSwordsmanCount = 0;
  int heavySwordsmanCount = 0;
  int daggersEnemyCount = 0;
  float rate = 1.0f;  // seconds waited after each single spawn

  int Count(TypeOfEnemy kind) const;
  int Total() const { return lightSwordsmanCount + heavySwordsmanCount + daggersEnemyCount; }
};

struct WaveTableDef {
  std::string scene;
  float timeBetweenWaves = 2.0f;  // seconds
  std::vector<WaveDef> waves;
};

struct WaveTables {
  std::vector<WaveTableDef> scenes;  // in the order of kWaveScenes

  // The table of that scene, or none.
  const WaveTableDef* For(std::string_view scene) const;
};

TableResult<WaveTables> ParseWaveTables(std::string_view text, std::string_view file = kWavesFile);
TableResult<WaveTables> LoadWaveTables(const engine::AssetFiles& assets);

}  // namespace content::data
