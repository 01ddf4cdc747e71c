// The enemy kinds (data/enemies.json) as the game loads it before play: any text gives a
// table or one error line, never a crash; a table that passes the checks can be used.

#include <cstddef>
#include <cstdint>

#include "content/data/enemy_table.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const auto result = content::data::ParseEnemyKindTable(fuzz::AsText(data, size));
  if (!result.Ok()) return 0;
  for (const content::data::EnemyKindDef& kind : result.table.kinds)
    fuzz::Check(0 <= kind.minSpeed && kind.minSpeed < kind.maxSpeed, "a checked enemy kind has no speed to draw");
  return 0;
}
