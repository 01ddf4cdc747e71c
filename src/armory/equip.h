#pragma once
// Puts a copy of a weapon template into a figure's hand: the saved weapon for the fighter in the
// arenas and the tutorial; in the armory also, live, whichever weapon the carousel selects, and
// the player's choice of the equipped weapon. On the figure's main hand; daggers also fill the
// second hand, "l_palm".

#include "engine/core/behaviour.h"
#include "persistence/save.h"

class WeaponProperties;

class Equip : public engine::Behaviour {
  ENGINE_COMPONENT(Equip)

 public:
  // The weapon shown: in the armory the carousel's centred item, elsewhere the equipped weapon.
  static inline engine::Ref<engine::GameObject> selectedWeapon;
  // The equipped weapon.
  static inline engine::Ref<engine::GameObject> curWeapon;

  engine::Ref<engine::Transform> leftHand;
  engine::Ref<engine::GameObject> startWeapon;
  engine::Ref<engine::GameObject> errorMessageUI;
  // The hand takes the start weapon whatever is saved, and the saved choice stays as it is (the
  // tutorial's fighter learns with the sword its lessons are made for).
  bool handStartWeapon = false;

  // Makes the carousel's selected weapon the equipped one, if it is owned.
  void EquipIteminArmory();
  // The equipped weapon becomes item, or the start weapon when item is none.
  void EquipIteminGame(engine::GameObject* item);
  // A copy of the template in the hand, posed by the template's equip position and rotation.
  void InstantiateWeapon(engine::GameObject* weapon, engine::Transform* hand);

  void Awake() override;
  // Every frame: follows the selected weapon (it moves only in the armory).
  void Update() override;

  // The description on a weapon template's root, or nullptr.
  static WeaponProperties* PropertiesOf(const engine::GameObject* weapon);

 private:
  bool IsDaggers(const engine::GameObject* weapon) const;

  engine::Ref<engine::GameObject> _selectedWeapon;
  engine::Ref<engine::GameObject> instance;
  ::Save loadedData;
};
