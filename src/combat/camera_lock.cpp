/*
 * Overwrites only the height each frame, leaving x and z alone.
 */
#include "combat/camera_lock.h"

#include "engine/core/engine.h"

void CameraLock::Update() {
  glm::vec3 position = transform()->position();
  position.y = yAxisLock;
  transform()->position(position);
}
