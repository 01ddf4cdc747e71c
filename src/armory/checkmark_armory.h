#pragma once
// The checkmark on the carousel icon of the equipped weapon: it follows that icon's place and
// size while the row moves, drawn over the icons. On the carousel content's child tagged
// "Checkmark", whose own children are the visible mark.

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

class WeaponProperties;

class CheckmarkArmory : public engine::Behaviour {
  ENGINE_COMPONENT(CheckmarkArmory)

 public:
  // Drawn after every icon of the row.
  static constexpr int kOnTopSiblingIndex = 1000;

  // The equipped weapon's icon, by which the marked icon is found; taken from the equipped
  // weapon while empty.
  engine::SpritePtr selectedWeapon;

  // Marks the selected weapon if it is owned; the purchase and the equip control call it.
  void SetCheckmark();

  // Every frame: places the mark on the equipped weapon's icon when the row shows it.
  void Update() override;

 private:
  engine::Ref<WeaponProperties> weaponProperties;
};
