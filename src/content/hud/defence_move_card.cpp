#include "content/hud/defence_move_card.h"

#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"

void DefenceMoveCard::Awake() {
  const WeaponProperties* weapon = WeaponProperties::Instance();
  int move = 0;
  if (weapon && weapon->typeOfWeapon == WeaponProperties::TypeOfWeapon::Katana) move = 1;
  if (weapon && weapon->typeOfWeapon == WeaponProperties::TypeOfWeapon::Daggers) move = 2;
  if (picture) picture->sprite(moves[move]);
  if (description) description->text(Description(move));
}

std::string DefenceMoveCard::Description(int move) {
  switch (move) {
    case 1:
      return "<b>Parry</b>\n<size=30>Press defence as a blow comes to strike back. A miss needs 3 s to recover.</size>";
    case 2:
      return "<b>Evasion</b>\n<size=30>Press defence as a blow comes to slip past and cut. A miss needs 1.5 s to "
             "recover.</size>";
    default:
      return "<b>Block</b>\n<size=30>Hold defence to stop the blows of the enemies you face.</size>";
  }
}
