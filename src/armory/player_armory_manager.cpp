/*
 * Changes the scale while the figure is off, so whatever starts on activation sees the new one.
 */
#include "armory/player_armory_manager.h"

#include "armory/weapon_properties.h"

void PlayerArmoryManager::SetScale(WeaponProperties* properties) {
  if (!properties) return;
  gameObject()->SetActive(false);
  transform()->localScale(properties->equipCharacterScale);
  gameObject()->SetActive(true);
}
