/*
 * A weapon copy links itself to its holder when it is created: it takes the shared instance if
 * none is set, has an armory manager scale it, and fires its type's trigger on the holder's
 * animator, which Update repeats until the default state is left.
 */
#include "armory/weapon_properties.h"

#include "armory/player_armory_manager.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "vocabulary/animator.h"
#include "vocabulary/names.h"

void WeaponProperties::Awake() {
  engine::Transform* parent = transform()->parent();
  if (parent && parent->gameObject()->name() == vocabulary::object_names::kLeftHand) {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder(kSecondHandSortingOrder);
    engine().Destroy(this);
  }
  if (!instance) instance = this;

  // Under an armory manager the animator is searched for downwards from the manager; any other
  // holder's animator is searched for upwards from the weapon.
  playerManager = GetComponentInParent<PlayerArmoryManager>();
  if (playerManager) {
    playerManager->SetScale(this);
    anim = playerManager->GetComponentInChildren<engine::Animator>();
  } else {
    anim = GetComponentInParent<engine::Animator>();
  }
  if (anim)
    anim->SetTrigger(WeaponTypeName(typeOfWeapon));
  else
    log().Warning("WeaponProperties: no animation controller holds " + gameObject()->name());
}

void WeaponProperties::Update() {
  if (anim && anim->GetCurrentStateInfo(0).IsName(vocabulary::player_anim::kDefaultState)) anim->SetTrigger(WeaponTypeName(typeOfWeapon));
}
