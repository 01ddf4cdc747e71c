#include "scenery/particles_scale_manager.h"

#include "combat/character_manager.h"
#include "engine/core/transform.h"

void ParticlesScaleManager::Update() {
  // Without a fighter in the scene there is no side to follow.
  const CharacterManager* player = CharacterManager::Instance();
  if (!player) return;
  transform()->localScale(player->FacingRight() ? glm::vec3(1.0f, 1.0f, 1.0f) : glm::vec3(-1.0f, 1.0f, 1.0f));
}
