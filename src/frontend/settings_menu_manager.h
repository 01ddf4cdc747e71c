#pragma once
// Moves the settings panel between its animated states (closed, open, ...) through the integer
// animation parameter "State". On the settings panel's animated object; its buttons call it.

#include "engine/core/behaviour.h"

namespace engine {
class Animator;
}

class SettingsMenuManager : public engine::Behaviour {
  ENGINE_COMPONENT(SettingsMenuManager)

 public:
  static constexpr const char* kStateParameter = "State";

  void SetAnimationState(int state);

  // Created: takes the animation controller on its own object.
  void Awake() override;

 private:
  engine::Ref<engine::Animator> anim;
};
