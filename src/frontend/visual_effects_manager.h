#pragma once
// The main menu's visual-effects switch: its sprite takes the lit or the plain material and its
// optional lights come on or go off. Applied when created and whenever the settings toggle flips.
// On a menu scenery object with a sprite renderer.

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "persistence/save.h"

class VisualEffectsManager : public engine::Behaviour {
  ENGINE_COMPONENT(VisualEffectsManager)

 public:
  engine::Ref<engine::GameObject> lights;
  engine::MaterialPtr lightsMaterial;
  engine::MaterialPtr defaultMaterial;

  void VisualControl(bool isActive);

  // Created: applies the saved setting.
  void Awake() override;

 private:
  ::Save loadedData;
};
