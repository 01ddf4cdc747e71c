#pragma once
// Jiggles the main camera for a while: every 0.01 s of game time it moves by a random offset of
// up to the shake amount per axis, and when the shake ends it rests at its parent's origin. On the
// match master's object; used by the fighter's hits and blocks and by the attack clips. With the
// saved reduce-motion switch on, a shake leaves the camera where it is.

#include "engine/core/behaviour.h"

namespace engine {
class Camera;
}

class CameraShake : public engine::Behaviour {
  ENGINE_COMPONENT(CameraShake)

 public:
  static constexpr float kTickSeconds = 0.01f;

  engine::Ref<engine::Camera> mainCam;

  // Shakes by up to amt world units per axis and tick for length seconds.
  void Shake(float amt, float length);
  // Scheduled by Shake: one tick, and the end of the shake.
  void BeginShake();
  void StopShake();

  void Awake() override;

 private:
  float shakeAmount = 0.0f;  // world units
  bool reduceMotion_ = false;
};
