#pragma once
// The fighter's health bar: the horizontal scale of its fill rectangle shows the health fraction.
// On the screen overlay; Player updates it on every blow.

#include "engine/core/behaviour.h"

namespace engine {
class RectTransform;
}

class StatusIndicator : public engine::Behaviour {
  ENGINE_COMPONENT(StatusIndicator)

 public:
  // The fill's rectangle (a scene reference).
  engine::Ref<engine::RectTransform> healthBarRect;

  // Shows _cur out of _max.
  void SetHealth(int _cur, int _max);

  void Start() override;
};
