#include "content/fighters/cloth_sway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace content::fighters {

namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
// How much falling lifts the cloth and rising lets it droop, against moving forward.
constexpr float kFallLift = 0.6f;
constexpr float kRiseDroop = 0.3f;

}  // namespace

void ClothSway::LateUpdate() {
  const float dt = time().deltaTime();
  engine::Transform* knot = transform();
  const glm::vec3 position = knot->position();
  if (!started_ || dt <= 0.0f) {
    lastPosition_ = position;
    started_ = true;
    return;
  }
  const glm::vec3 velocity = (position - lastPosition_) / dt;
  lastPosition_ = position;

  // In the figure's own terms: +x is where it faces (a mirrored fighter has a negative x scale).
  const float facing = knot->lossyScale().x < 0.0f ? -1.0f : 1.0f;
  const float forward = velocity.x * facing;
  const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);

  // The end points back and down from its knot: moving forward or falling lifts it (turns it
  // clockwise in the figure's frame), rising lets it droop.
  const float lift = std::max(0.0f, forward) + kFallLift * std::max(0.0f, -velocity.y) -
                     kRiseDroop * std::max(0.0f, velocity.y);
  float target = -settings.dragDegrees * lift;
  target = std::clamp(target, -settings.maxLift, settings.maxLift * 0.3f);
  // Hanging: undo part of the parent's lean (world rotations leave the mirroring out, so this is
  // in the figure's frame already), so the cloth stays under its knot.
  if (engine::Transform* parent = knot->parent()) {
    const glm::vec3 right = parent->right();
    target -= settings.hang * std::atan2(right.y, right.x) * kDegreesPerRadian;
  }
  phase_ += settings.flutterHz * dt;
  phase_ -= std::floor(phase_);
  target += settings.flutterDegrees * std::min(1.0f, speed / 4.0f) *
            std::sin(2.0f * std::numbers::pi_v<float> * phase_);

  speed_ += (settings.stiffness * (target - angle_) - settings.damping * speed_) * dt;
  angle_ += speed_ * dt;
  angle_ = std::clamp(angle_, -settings.maxLift - 20.0f, settings.maxLift);
  knot->localEulerAngles({0.0f, 0.0f, angle_});
}

}  // namespace content::fighters
