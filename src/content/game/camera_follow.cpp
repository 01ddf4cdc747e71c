/*
 * Moves the rig along x toward a point ahead of the target, keeping its y and z.
 */
#include "content/game/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "combat/character_manager.h"
#include "engine/core/time.h"

namespace content::game {

void CameraFollow::LateUpdate() {
  if (!target) return;
  const float facing = CharacterManager::FacingRight() ? 1.0f : -1.0f;
  const float goal = target->position().x + facing * lead;
  glm::vec3 at = transform()->position();
  // At 60 frames a second and tightness 6 this is 1 - exp(-0.1), about 0.095 of the gap.
  const float blend = 1.0f - std::exp(-tightness * time().deltaTime());
  at.x += (goal - at.x) * std::clamp(blend, 0.0f, 1.0f);
  transform()->position(at);
}

}  // namespace content::game
