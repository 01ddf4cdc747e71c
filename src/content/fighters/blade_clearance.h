#pragma once
// Keeps a long blade from passing through the floor: after the clips have posed the figure, a
// weapon whose tip would dip under the ground is turned at the wrist just enough to rest on it, on
// the side it points to. On the weapon hand ("r_palm") of the fighter and enemy rigs; the weapon
// in the hand is found each frame (it is put there at run time), the ground once.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

namespace content::fighters {

class BladeClearance : public engine::Behaviour {
  ENGINE_COMPONENT(BladeClearance)

 public:
  static constexpr float kClearance = 0.03f;  // world units above the ground line

  void Start() override;
  // After every frame's updates: the clips have posed the bones by then.
  void LateUpdate() override;

  bool hasGround() const { return hasGround_; }
  float groundY() const { return groundY_; }

 private:
  float groundY_ = 0.0f;
  bool hasGround_ = false;
  float lastTurn_ = 0.0f;   // degrees added last frame
  float lastSetZ_ = 0.0f;   // the wrist's angle as left last frame
};

}  // namespace content::fighters
