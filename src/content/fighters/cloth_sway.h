#pragma once
// Secondary motion of a loose cloth end (a headband's tails, a scarf, a sash): after the clips
// have posed the figure, the end trails behind the knot it hangs from as the knot moves, lifts
// when the fighter runs or falls, flutters at speed and keeps hanging down while the body leans.
// On the knot bone that carries the end's picture; only turns that bone, never the animated ones.

#include "engine/core/behaviour.h"

#include <glm/vec3.hpp>

namespace content::fighters {

class ClothSway : public engine::Behaviour {
  ENGINE_COMPONENT(ClothSway)

 public:
  struct Settings {
    float stiffness = 160.0f;  // pull toward the target angle, per second squared
    float damping = 12.0f;     // per second
    float dragDegrees = 9.0f;  // lift per world unit a second of the knot's speed
    float maxLift = 75.0f;     // degrees
    float hang = 0.7f;         // 0 turns with the body, 1 hangs straight whatever the lean
    float flutterDegrees = 6.0f;
    float flutterHz = 7.0f;
  };
  Settings settings;

  // After every frame's updates, on game time: the clips have posed the bones by then.
  void LateUpdate() override;

  float angle() const { return angle_; }

 private:
  glm::vec3 lastPosition_{0.0f};
  bool started_ = false;
  float angle_ = 0.0f;    // degrees off the rest pose
  float speed_ = 0.0f;    // degrees a second
  float phase_ = 0.0f;    // of the flutter, in turns
};

// Tuned for the pieces: the headband's thin tails fly most, the sash's heavy end least.
inline constexpr ClothSway::Settings kHeadbandSway{150.0f, 10.0f, 11.0f, 80.0f, 0.6f, 8.0f, 8.0f};
inline constexpr ClothSway::Settings kScarfSway{120.0f, 9.0f, 10.0f, 70.0f, 0.7f, 6.0f, 6.5f};
inline constexpr ClothSway::Settings kSashSway{200.0f, 14.0f, 6.0f, 45.0f, 0.8f, 3.0f, 5.0f};

}  // namespace content::fighters
