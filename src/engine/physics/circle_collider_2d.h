#pragma once
// A round collider: coins and pick-ups.

#include "engine/physics/collider_2d.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  ENGINE_COMPONENT(CircleCollider2D)

 public:
  // World units in the object's local space; scaled by the larger of the lossy x and y scales.
  float radius() const { return radius_; }
  void radius(float value);

 protected:
  detail::ShapeSpec WorldShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
