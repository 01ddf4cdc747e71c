// The combo tables (data/combos.json) as the game loads it before play: any text gives a
// table or one error line, never a crash; a table that passes the checks can be used.

#include <cstddef>
#include <cstdint>

#include "content/data/combo_table.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const auto result = content::data::ParseComboTables(fuzz::AsText(data, size));
  if (!result.Ok()) return 0;
  // The combat controller walks each combo step by step.
  for (const content::data::ComboTableDef& table : result.table.byType)
    for (int combo = 0; combo < table.ComboCount(); ++combo)
      fuzz::Check(!table.Combo(combo).empty(), "a combo of a checked table has no steps");
  return 0;
}
