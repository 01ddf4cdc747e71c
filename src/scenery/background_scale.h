#pragma once
// Stretches the sprite of its object once, when created, so that it covers the main camera's view
// exactly (stretched when the sprite's proportions differ from the screen's). On an arena's sky.

#include "engine/core/behaviour.h"

class BackgroundScale : public engine::Behaviour {
  ENGINE_COMPONENT(BackgroundScale)

 public:
  void Awake() override;
};
