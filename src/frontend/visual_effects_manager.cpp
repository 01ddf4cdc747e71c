/*
 * Applies one flag to the sprite's material and to the lights object. Awake takes the flag from
 * the saved record, and a settings flip passes it straight to VisualControl.
 */
#include "frontend/visual_effects_manager.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "persistence/save_system.h"

void VisualEffectsManager::Awake() {
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("VisualEffectsManager: no SaveSystem in the scene; visual effects stay on");
  VisualControl(loadedData.visualEffectsIsActive);
}

void VisualEffectsManager::VisualControl(bool isActive) {
  // The two halves are independent: without a renderer the lights are still switched, and the
  // other way round.
  if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    renderer->material(isActive ? lightsMaterial : defaultMaterial);
  else
    log().Warning("VisualEffectsManager: no sprite renderer on " + gameObject()->name());
  if (engine::GameObject* optional = lights.get())
    optional->SetActive(isActive);
  else
    log().Warning("VisualEffectsManager: no lights referenced");
}

ENGINE_OPERATIONS(VisualEffectsManager) {
  ops.Add("VisualControl", &VisualEffectsManager::VisualControl);
}
