// The wave tables (data/waves.json) as the game loads it before play: any text gives a
// table or one error line, never a crash; a table that passes the checks can be used.

#include <cstddef>
#include <cstdint>

#include "content/data/wave_table.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const auto result = content::data::ParseWaveTables(fuzz::AsText(data, size));
  if (!result.Ok()) return 0;
  // Every scene with a wave spawner finds its table.
  for (std::string_view scene : content::data::kWaveScenes) {
    const content::data::WaveTableDef* table = result.table.For(scene);
    fuzz::Check(table != nullptr, "a checked wave table lacks a scene");
    // The spawner counts each wave's enemies.
    for (const content::data::WaveDef& wave : table->waves) fuzz::Check(wave.Total() > 0, "a checked wave spawns nobody");
  }
  return 0;
}
