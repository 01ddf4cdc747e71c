#pragma once
// The castle arena's lighting: with visual effects on, its light object stays and the castle's
// main and background sprites take their lit materials; with them off the lights go and every
// sprite takes the plain material. On the castle's light object; applied once when created.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "persistence/save.h"

class CastleLightsControl : public engine::Behaviour {
  ENGINE_COMPONENT(CastleLightsControl)

 public:
  static constexpr int kMainSpriteSlots = 4;

  engine::MaterialPtr mainMaterial;
  engine::MaterialPtr backgroundMaterial;
  engine::MaterialPtr defaultMaterial;
  std::vector<engine::Ref<engine::GameObject>> mainSprites = std::vector<engine::Ref<engine::GameObject>>(kMainSpriteSlots);
  engine::Ref<engine::GameObject> backgroundSprite;

  void Awake() override;

 private:
  void Apply(const engine::Ref<engine::GameObject>& sprite, const engine::MaterialPtr& material);

  ::Save loadedData;
};
