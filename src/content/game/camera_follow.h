#pragma once
// Keeps the arena's camera rig over the fighter: the rig's x eases toward the fighter's x each
// frame (CameraLock on the same rig holds its height). A missing target leaves the rig where it is.

#include "engine/core/behaviour.h"

namespace content::game {

class CameraFollow : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFollow)

 public:
  engine::Ref<engine::Transform> target;
  // How quickly the rig closes the gap, per second (a larger value follows more tightly).
  float tightness = 6.0f;
  // The fighter stands this far left of the centre while facing right (and right when left).
  float lead = 1.2f;

  void LateUpdate() override;
};

}  // namespace content::game
