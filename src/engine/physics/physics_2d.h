/*
 * Static calls that hold no state of their own: each one looks up the engine's PhysicsWorld
 * through Of and hands its arguments on unchanged. The lookup adds the world when the engine has
 * none yet, so even a plain read such as gravity can create it. Overlap queries, and rays with a
 * direction and a positive distance, bring the world up to date before they look, so they see
 * transforms moved earlier in the same frame.
 */
#pragma once
// Short forms of the physics calls game code makes, each going through the engine's
// PhysicsWorld (added on first use). Same units and rules as PhysicsWorld.

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/physics_world.h"

namespace engine {

class Physics2D {
 public:
  static std::vector<Collider2D*> OverlapBoxAll(Engine& engine, const glm::vec2& centre, const glm::vec2& size,
                                                float angleDegrees, LayerMask layerMask = kAllLayers) {
    return PhysicsWorld::Of(engine).OverlapBoxAll(centre, size, angleDegrees, layerMask);
  }
  static std::vector<Collider2D*> OverlapCircleAll(Engine& engine, const glm::vec2& centre, float radius,
                                                   LayerMask layerMask = kAllLayers) {
    return PhysicsWorld::Of(engine).OverlapCircleAll(centre, radius, layerMask);
  }
  static RaycastHit2D Raycast(Engine& engine, const glm::vec2& origin, const glm::vec2& direction, float distance,
                              LayerMask layerMask = kAllLayers) {
    return PhysicsWorld::Of(engine).Raycast(origin, direction, distance, layerMask);
  }
  static void IgnoreLayerCollision(Engine& engine, int layerA, int layerB, bool ignore = true) {
    PhysicsWorld::Of(engine).IgnoreLayerCollision(layerA, layerB, ignore);
  }
  // False for a layer outside 0-31 too, so false alone does not prove that the pair collides.
  static bool GetIgnoreLayerCollision(Engine& engine, int layerA, int layerB) {
    return PhysicsWorld::Of(engine).GetIgnoreLayerCollision(layerA, layerB);
  }
  static glm::vec2 gravity(Engine& engine) { return PhysicsWorld::Of(engine).gravity(); }
  static void gravity(Engine& engine, const glm::vec2& value) { PhysicsWorld::Of(engine).gravity(value); }
};

}  // namespace engine
