#pragma once
// Keeps the camera rig that carries it at one height, so the view never moves vertically.

#include "engine/core/behaviour.h"

class CameraLock : public engine::Behaviour {
  ENGINE_COMPONENT(CameraLock)

 public:
  static constexpr float kLockedHeight = 2.09f;  // world units

  // Every frame.
  void Update() override;

 private:
  float yAxisLock = kLockedHeight;
};
