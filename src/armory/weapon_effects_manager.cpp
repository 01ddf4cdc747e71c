/*
 * Start chooses between the two effect groups by the active scene's name. Update then switches
 * only the direct children of the gameplay group, never the group itself, so whatever it does to
 * them stays unseen while Start has the group switched off.
 */
#include "armory/weapon_effects_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "vocabulary/animator.h"
#include "vocabulary/names.h"

void WeaponEffectsManager::Start() {
  anim = GetComponentInParent<engine::Animator>();
  const std::string& scene = engine().activeSceneName();
  const bool showsArmoryLook = scene == vocabulary::scenes::kMainMenu || scene == vocabulary::scenes::kTutorial;
  if (gameplayEffects) gameplayEffects->SetActive(!showsArmoryLook);
  if (armoryEffects) armoryEffects->SetActive(showsArmoryLook);
}

void WeaponEffectsManager::Update() {
  if (!gameplayEffects) return;
  // Without an animator this is false, so the untagged effects are kept off.
  const bool attacking = anim && anim->GetCurrentStateInfo(0).IsTag(vocabulary::player_anim::kAttackTag);
  for (engine::Transform* child : gameplayEffects->transform()->children()) {
    engine::GameObject* effect = child->gameObject();
    if (effect->CompareTag(vocabulary::tags::kSwordGlow)) continue;
    if (effect->activeSelf() != attacking) effect->SetActive(attacking);
  }
}
