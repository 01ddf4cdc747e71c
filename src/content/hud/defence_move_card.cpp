/*
 * Maps the equipped weapon's type to a picture and a text row, then puts both on the card in
 * Awake; nothing here reads the weapon again after that.
 */
#include "content/hud/defence_move_card.h"

#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "localization/localizator.h"

namespace {

struct Move {
  int picture;
  int skillsEntry;  // the two swords share the block picture and have their own descriptions
};

Move MoveOf(const WeaponProperties* weapon) {
  using Type = WeaponProperties::TypeOfWeapon;
  // With no weapon the light sword is assumed; that case and any type not listed reach the last
  // return.
  switch (weapon ? weapon->typeOfWeapon : Type::LightSword) {
    case Type::HeavySword: return {0, 7};
    case Type::Katana: return {1, 8};
    case Type::Daggers: return {2, 9};
    case Type::LightSword: break;
  }
  return {0, 6};
}

}  // namespace

void DefenceMoveCard::Awake() {
  const Move move = MoveOf(WeaponProperties::Instance());
  if (picture) picture->sprite(moves[move.picture]);
  if (localizator)
    localizator->SetText(kSkillsTable, move.skillsEntry);
  else
    log().Warning("DefenceMoveCard: no Localizator on the description");
}
