/*
 * Turns the weapon's type name into a row of a small table, which gives both the picture and the
 * text entry.
 */
#include "armory/defence_moves_pause_menu.h"

#include <string>

#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "localization/localizator.h"
#include "vocabulary/kinds.h"

namespace {

struct Move {
  const char* type;
  size_t picture;
  int skillsEntry;  // the two swords share the block picture and have their own descriptions
};

// Each row is type name, picture position and text entry: "HeavySword" gives picture 0 and entry
// 7, "Katana" picture 1 and entry 8.
constexpr Move kMoves[] = {{"LightSword", 0, 6}, {"HeavySword", 0, 7}, {"Katana", 1, 8}, {"Daggers", 2, 9}};

}  // namespace

void DefenceMovesPauseMenu::Awake() {
  weaponProperties = engine().FindObjectOfType<WeaponProperties>();
  defenceMoveImage = GetComponentInChildren<engine::ui::Image>();
  defenceMoveText = GetComponentInChildren<engine::ui::RichText>();
  if (!weaponProperties) {
    log().Warning("DefenceMovesPauseMenu: no weapon in the scene");
    return;
  }
  const std::string type = vocabulary::WeaponTypeName(weaponProperties->typeOfWeapon);
  for (const Move& move : kMoves) {
    if (type != move.type) continue;
    // A picture list that is too short leaves the image unchanged, but the description is still
    // set.
    if (defenceMoveImage && move.picture < defenceMoves.size()) defenceMoveImage->sprite(defenceMoves[move.picture]);
    if (localizator)
      localizator->SetText(kSkillsTable, move.skillsEntry);
    else
      log().Warning("DefenceMovesPauseMenu: no Localizator on the description");
    return;
  }
}
