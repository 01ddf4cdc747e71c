/*
 * Reads the wave tables from JSON text and hands them out by scene name. ReadTables checks the
 * scene names, then builds one table per known scene through ReadWave, and RunTableParse wraps the
 * run into a TableResult. The code after each Fail relies on it not returning: ReadWave, for one,
 * dereferences the kind right after the check.
 */
#include "content/data/wave_table.h"

#include <algorithm>
#include <limits>

#include "content/data/detail/json_fields.h"

namespace content::data {
namespace {

using detail::EntryReader;
using detail::Json;

// A wave lists its enemies by kind name: {"enemies": {"lightSwordsman": 2}, "rate": 0.8}.
WaveDef ReadWave(const Json& value, const std::string& entry) {
  const EntryReader wave(value, entry);
  WaveDef def;
  def.rate = wave.Float("rate");
  if (def.rate < 0.0f) wave.Fail("rate must not be negative");
  const EntryReader enemies(wave.Object("enemies"), entry + " enemies");
  for (const auto& [key, count] : enemies.Value().items()) {
    const auto kind = vocabulary::EnemyKindFromName(key);
    if (!kind)
      enemies.Fail("unknown enemy kind \"" + key + "\" (lightSwordsman, heavySwordsman or daggersEnemy)");
    // A kind that the wave leaves out keeps the count of 0 from WaveDef.
    const int number = enemies.Int(key.c_str());
    if (number < 0) enemies.Fail("count of \"" + key + "\" must not be negative");
    switch (*kind) {
      case TypeOfEnemy::lightSwordsman: def.lightSwordsmanCount = number; break;
      case TypeOfEnemy::heavySwordsman: def.heavySwordsmanCount = number; break;
      case TypeOfEnemy::daggersEnemy: def.daggersEnemyCount = number; break;
    }
  }
  // Each count is of sane size, yet three of them can add up past what an int holds.
  const long long total =
      static_cast<long long>(def.lightSwordsmanCount) + def.heavySwordsmanCount + def.daggersEnemyCount;
  // Three counts of 1,000,000,000 make 3,000,000,000, above the int limit of 2,147,483,647.
  // Refusing that here keeps the plain int sum in WaveDef::Total from overflowing.
  if (total > std::numeric_limits<int>::max()) wave.Fail("spawns more enemies than can be counted");
  // Negative counts are already refused, so a sum of 0 means that all three are 0.
  if (total == 0) wave.Fail("spawns no enemy");
  return def;
}

WaveTables ReadTables(std::string_view text) {
  const Json root = detail::ParseTableText(text);
  const EntryReader file(root, "");
  const EntryReader scenes(file.Object("scenes"), "scenes");
  // The second loop asks only for known names, so without this pass a misspelt extra scene would
  // go unnoticed.
  for (const auto& [key, value] : scenes.Value().items()) {
    if (std::find(kWaveScenes.begin(), kWaveScenes.end(), key) == kWaveScenes.end())
      scenes.Fail("unknown scene \"" + key + "\"");
  }
  WaveTables tables;
  for (const std::string_view scene : kWaveScenes) {
    const std::string name(scene);
    const EntryReader reader(scenes.Object(name.c_str()), name);
    WaveTableDef table;
    table.scene = name;
    table.timeBetweenWaves = reader.Float("timeBetweenWaves");
    if (table.timeBetweenWaves < 0.0f) reader.Fail("timeBetweenWaves must not be negative");
    const Json& waves = reader.Array("waves");
    // The last wave is the one that repeats, so a table needs at least one.
    if (waves.empty()) reader.Fail("has no waves");
    for (std::size_t i = 0; i < waves.size(); ++i)
      table.waves.push_back(ReadWave(waves[i], name + "/waves[" + std::to_string(i) + "]"));
    tables.scenes.push_back(std::move(table));
  }
  return tables;
}

}  // namespace

int WaveDef::Count(TypeOfEnemy kind) const {
  switch (kind) {
    case TypeOfEnemy::lightSwordsman: return lightSwordsmanCount;
    case TypeOfEnemy::heavySwordsman: return heavySwordsmanCount;
    case TypeOfEnemy::daggersEnemy: return daggersEnemyCount;
  }
  // Reached only by a value outside the three kinds.
  return 0;
}

// The pointer leads into `scenes`, so it holds only while that vector is alive and unchanged.
const WaveTableDef* WaveTables::For(std::string_view scene) const {
  for (const WaveTableDef& table : scenes) {
    if (table.scene == scene) return &table;
  }
  return nullptr;
}

TableResult<WaveTables> ParseWaveTables(std::string_view text, std::string_view file) {
  return detail::RunTableParse<WaveTables>(file, [&] { return ReadTables(text); });
}

TableResult<WaveTables> LoadWaveTables(const engine::AssetFiles& assets) {
  std::string text;
  std::string error;
  if (!detail::ReadTableFile(assets, kWavesFile, text, error)) return TableResult<WaveTables>::Failure(error);
  return ParseWaveTables(text, kWavesFile);
}

}  // namespace content::data
