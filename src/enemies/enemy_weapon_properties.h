#pragma once
// How an enemy weapon sits in the hand that holds it. On the root of every enemy weapon
// template; EnemyEquip reads it when it arms a fighter.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

class EnemyWeaponProperties : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyWeaponProperties)

 public:
  glm::vec3 equipPosition{0.0f};  // world units, in the hand
  // Degrees.
  glm::vec3 equipRotation{0.0f};
};
