#pragma once
// Makes a torch's or a crystal's light breathe: its intensity wavers around the value it had when
// created, by a smooth noise of game time, so flames flicker and crystals pulse.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Light2D;
}

class TorchFlicker : public engine::Behaviour {
  ENGINE_COMPONENT(TorchFlicker)

 public:
  float amount = 0.2f;  // fraction of the base intensity
  float speed = 9.0f;   // noise cells per second
  float phase = 0.0f;   // seconds, so neighbouring torches differ

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Light2D> light;
  float baseIntensity = 0.0f;
  float clock = 0.0f;
};
