#pragma once
// The armory character in the main menu, the figure that holds the selected weapon: each weapon
// copy made in its hand rescales it to that weapon's character scale. On the figure's root.

#include "engine/core/behaviour.h"

class WeaponEffectsManager;
class WeaponProperties;

class PlayerArmoryManager : public engine::Behaviour {
  ENGINE_COMPONENT(PlayerArmoryManager)

 public:
  // Switches the figure off, gives it the weapon's character scale and switches it on again.
  void SetScale(WeaponProperties* properties);

 private:
  engine::Ref<WeaponEffectsManager> weaponEffectsManager;
};
