/*
 * Shows the defence control for the weapon type at start, then drains the overlays' fill from 1 to
 * 0 by frame time. The parry and evasion flags live in AttackSystem and are cleared here when
 * their overlay runs empty, whereas CharacterManager's dash flag is only read.
 */
#include "combat/ui_cooldown.h"

#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"

namespace {
using TypeOfWeapon = WeaponProperties::TypeOfWeapon;

// With no weapon the light sword stands in, which takes the default branches: block control, no
// defence overlay.
TypeOfWeapon EquippedType() {
  const WeaponProperties* weapon = WeaponProperties::Instance();
  return weapon ? weapon->typeOfWeapon : TypeOfWeapon::LightSword;
}
}  // namespace

void UICooldown::Start() {
  if (!WeaponProperties::Instance()) log().Warning("UICooldown: no equipped weapon, the block control is shown");
  switch (EquippedType()) {
    case TypeOfWeapon::Katana:
      if (parryCooldownObject) parryCooldownObject->SetActive(true);
      break;
    case TypeOfWeapon::Daggers:
      if (evasionCooldownObject) evasionCooldownObject->SetActive(true);
      break;
    default:
      if (evasionCooldownObject) evasionCooldownObject->SetActive(false);
      if (parryCooldownObject) parryCooldownObject->SetActive(false);
      if (blockObject) blockObject->SetActive(true);
      break;
  }
  // Copied once, so a dashCooldown changed after Start doesn't reach the overlay.
  if (characterManager)
    dashTimer = characterManager->dashCooldown;
  else
    log().Warning("UICooldown: no CharacterManager referenced");
}

void UICooldown::Update() {
  if (AttackSystem* system = AttackSystem::Instance()) {
    switch (EquippedType()) {
      case TypeOfWeapon::Katana:
        SetCooldown(system->parryCooldown, parryCooldown, parryCooldownObject, parryTimer);
        break;
      case TypeOfWeapon::Daggers:
        SetCooldown(system->evasionCooldown, evasionCooldown, evasionCooldownObject, evasionTimer);
        break;
      default:
        break;
    }
  }

  if (!dashCooldown || !characterManager) return;
  // Holding the fill at 0 between dashes lets the next cooldown start from full.
  if (!characterManager->startDashCooldown) {
    dashCooldown->fillAmount(0.0f);
    return;
  }
  if (dashCooldown->fillAmount() <= 0.0f) dashCooldown->fillAmount(1.0f);
  // With dashTimer 2, a frame of 0.02 s drains 0.01; a timer of zero drains everything at once.
  const float drained = dashTimer > 0.0f ? time().deltaTime() / dashTimer : 1.0f;
  dashCooldown->fillAmount(dashCooldown->fillAmount() - drained);
}

// typeOfCooldown refers to AttackSystem's own flag, so clearing it ends the cooldown there. While
// the control is hidden or the image is missing, the flag stays raised.
void UICooldown::SetCooldown(bool& typeOfCooldown, engine::Ref<engine::ui::Image>& cooldownImage,
                             const engine::Ref<engine::GameObject>& control, float timer) {
  if (!typeOfCooldown || !control || !control->activeSelf() || !cooldownImage) return;
  if (cooldownImage->fillAmount() <= 0.0f) cooldownImage->fillAmount(1.0f);
  cooldownImage->fillAmount(cooldownImage->fillAmount() - time().deltaTime() / timer);
  if (cooldownImage->fillAmount() <= 0.0f) typeOfCooldown = false;
}
