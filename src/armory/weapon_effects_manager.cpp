#include "armory/weapon_effects_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

void WeaponEffectsManager::Start() {
  anim = GetComponentInParent<engine::Animator>();
  const std::string& scene = engine().activeSceneName();
  const bool showsArmoryLook = scene == "MainMenu" || scene == "Tutorial";
  if (gameplayEffects) gameplayEffects->SetActive(!showsArmoryLook);
  if (armoryEffects) armoryEffects->SetActive(showsArmoryLook);
}

void WeaponEffectsManager::Update() {
  if (!gameplayEffects) return;
  const bool attacking = anim && anim->GetCurrentStateInfo(0).IsTag("Attack");
  for (engine::Transform* child : gameplayEffects->transform()->children()) {
    engine::GameObject* effect = child->gameObject();
    if (effect->CompareTag("SwordGlow")) continue;
    if (effect->activeSelf() != attacking) effect->SetActive(attacking);
  }
}
