/*
 * Keeps a copy of a weapon template in the hand and swaps it when the static selectedWeapon
 * changes. Awake settles the equipped weapon and makes the first copy; Update compares the static
 * selection with this object's own _selectedWeapon and replaces the copies when they differ.
 * Equipping changes curWeapon alone, so it does not touch what the hand holds.
 */
#include "armory/equip.h"

#include <vector>

#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "persistence/profile.h"
#include "persistence/save_system.h"

WeaponProperties* Equip::PropertiesOf(const engine::GameObject* weapon) {
  return weapon ? weapon->GetComponent<WeaponProperties>() : nullptr;
}

bool Equip::IsDaggers(const engine::GameObject* weapon) const {
  const WeaponProperties* properties = PropertiesOf(weapon);
  return properties && properties->typeOfWeapon == WeaponProperties::TypeOfWeapon::Daggers;
}

void Equip::Awake() {
  loadedData = ::Save{};
  if (SaveSystem* saveSystem = SaveSystem::Instance())
    saveSystem->Load(loadedData);
  else
    log().Warning("Equip: no SaveSystem in the scene, the start weapon is equipped");

  engine::GameObject* saved = handStartWeapon ? nullptr : loadedData.equippedWeapon.get();
  if (saved && !PropertiesOf(saved)) {
    log().Warning("Equip: the saved weapon " + saved->name() + " is not a weapon, the start weapon is equipped");
    saved = nullptr;
  }
  curWeapon = saved ? saved : startWeapon.get();
  EquipIteminGame(curWeapon.get());

  InstantiateWeapon(curWeapon.get(), transform());
  if (IsDaggers(curWeapon.get())) InstantiateWeapon(curWeapon.get(), leftHand.get());

  // Both are set together, so the next Update sees no difference and does not make the copy again.
  if (!_selectedWeapon) {
    _selectedWeapon = curWeapon;
    selectedWeapon = curWeapon;
  }
}

void Equip::Update() {
  if (_selectedWeapon == selectedWeapon) return;
  // Daggers are two copies but instance holds only the last one made, the left hand's. The main
  // hand is therefore emptied child by child here, over a copied list that the destruction cannot
  // disturb.
  if (IsDaggers(_selectedWeapon.get())) {
    const std::vector<engine::Transform*> children = transform()->children();
    for (engine::Transform* child : children) engine().Destroy(child->gameObject());
  }
  engine::GameObject* shown = instance.get();
  _selectedWeapon = selectedWeapon;
  // The old copy goes before InstantiateWeapon overwrites instance, the reference by which it is
  // found.
  engine().Destroy(shown);

  InstantiateWeapon(_selectedWeapon.get(), transform());
  if (IsDaggers(_selectedWeapon.get())) InstantiateWeapon(_selectedWeapon.get(), leftHand.get());
}

void Equip::InstantiateWeapon(engine::GameObject* weapon, engine::Transform* hand) {
  if (!weapon) {
    log().Warning("Equip: no weapon to put into the hand of " + gameObject()->name());
    return;
  }
  if (!hand) {
    log().Warning("Equip: no hand object referenced for " + weapon->name());
    return;
  }
  // Made unrotated at the hand's position; the local pose below then replaces both, if the
  // template has WeaponProperties.
  engine::GameObject* copy = engine().Instantiate(weapon, hand->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), hand);
  instance = copy;
  if (!copy) return;
  if (const WeaponProperties* properties = PropertiesOf(weapon)) {
    copy->transform()->localPosition(properties->equipPosition);
    copy->transform()->localEulerAngles(properties->equipRotation);
  }
}

// A weapon that is not owned, or has no WeaponProperties, brings up the error message and leaves
// curWeapon as it was.
void Equip::EquipIteminArmory() {
  const WeaponProperties* properties = PropertiesOf(selectedWeapon.get());
  if (!properties || !properties->isPurchased) {
    if (errorMessageUI) errorMessageUI->SetActive(true);
    return;
  }
  curWeapon = selectedWeapon;
  Profile::EquipWeapon(engine(), curWeapon.get());
}

void Equip::EquipIteminGame(engine::GameObject* item) {
  curWeapon = item;
  if (!curWeapon) curWeapon = startWeapon;
}

ENGINE_OPERATIONS(Equip) {
  ops.Add("EquipIteminArmory", &Equip::EquipIteminArmory);
  ops.Add("EquipIteminGame", &Equip::EquipIteminGame);
}
