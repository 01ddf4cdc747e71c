/*
 * Reads the saved record once in Awake, then switches its own object and hands each castle sprite
 * the material that fits the visual-effects flag.
 */
#include "frontend/castle_lights_control.h"

#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "persistence/save_system.h"

void CastleLightsControl::Awake() {
  loadedData = ::Save{};
  if (SaveSystem* saves = SaveSystem::Instance())
    saves->Load(loadedData);
  else
    log().Warning("CastleLightsControl: no SaveSystem in the scene; the castle stays lit");
  const bool on = loadedData.visualEffectsIsActive;
  // Deactivating its own object does not end this call, so the sprites below still get their plain
  // material.
  gameObject()->SetActive(on);
  for (const engine::Ref<engine::GameObject>& sprite : mainSprites) Apply(sprite, on ? mainMaterial : defaultMaterial);
  Apply(backgroundSprite, on ? backgroundMaterial : defaultMaterial);
}

void CastleLightsControl::Apply(const engine::Ref<engine::GameObject>& sprite, const engine::MaterialPtr& material) {
  engine::GameObject* o = sprite.get();
  engine::SpriteRenderer* renderer = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
  // An unset reference and an object without a renderer end here alike; the remaining sprites are
  // still handled.
  if (!renderer) {
    log().Warning("CastleLightsControl: a castle sprite without a sprite renderer is referenced");
    return;
  }
  renderer->material(material);
}
