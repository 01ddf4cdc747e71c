#pragma once
// An optional light of an arena (a torch's or a crystal's glow): switched off for the whole scene
// when the saved visual-effects setting is off. On the light's own object, active at scene start.

#include "engine/core/behaviour.h"
#include "persistence/save.h"

class LightsControl : public engine::Behaviour {
  ENGINE_COMPONENT(LightsControl)

 public:
  void Awake() override;

 private:
  ::Save loadedData;
};
