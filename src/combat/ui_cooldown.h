#pragma once
// The cooldown overlays of the arena's controls: shows the defence control that fits the equipped
// weapon type, drains the dash overlay while the dash cooldown runs and the parry or evasion
// overlay after a failed parry or evasion. On the arena's control panel.

#include "engine/core/behaviour.h"

namespace engine::ui {
class Image;
}
class CharacterManager;

class UICooldown : public engine::Behaviour {
  ENGINE_COMPONENT(UICooldown)

 public:
  static constexpr float kDefenceOverlaySeconds = 3.0f;

  engine::Ref<engine::ui::Image> dashCooldown;
  engine::Ref<engine::ui::Image> parryCooldown;
  engine::Ref<engine::ui::Image> evasionCooldown;
  engine::Ref<engine::GameObject> parryCooldownObject;
  engine::Ref<engine::GameObject> evasionCooldownObject;
  engine::Ref<engine::GameObject> blockObject;
  engine::Ref<CharacterManager> characterManager;

  void Start() override;
  // Every frame: the defence overlay, then the dash overlay.
  void Update() override;

 private:
  void SetCooldown(bool& typeOfCooldown, engine::Ref<engine::ui::Image>& cooldownImage,
                   const engine::Ref<engine::GameObject>& control, float timer);

  float dashTimer = 0.0f;  // seconds, as the timers below
  float parryTimer = kDefenceOverlaySeconds;
  float evasionTimer = kDefenceOverlaySeconds;
};
