#pragma once
// Surface of a collider: how much it grips (friction, 0 = ice) and how much it bounces back
// (bounciness, 0 = none, 1 = all). Two touching colliders grip by the geometric mean of their
// frictions and bounce by the larger bounciness.

namespace engine {

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine
