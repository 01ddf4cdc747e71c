// The weapon table (data/weapons.json) as the game loads it before play: any text gives a
// table or one error line, never a crash; a table that passes the checks can be used.

#include <cstddef>
#include <cstdint>

#include "content/data/weapon_table.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const auto result = content::data::ParseWeaponTable(fuzz::AsText(data, size));
  if (!result.Ok()) return 0;
  // The armory's lists and the save system's look-ups by name.
  for (int type = 0; type < vocabulary::kWeaponTypeCount; ++type)
    for (vocabulary::Rarity rarity : {vocabulary::Rarity::Common, vocabulary::Rarity::Rare,
                                         vocabulary::Rarity::Epic, vocabulary::Rarity::Legendary})
      for (const content::data::WeaponDef* weapon : result.table.List(type, rarity))
        fuzz::Check(result.table.Find(weapon->objectName) != nullptr, "a listed weapon cannot be found by name");
  return 0;
}
