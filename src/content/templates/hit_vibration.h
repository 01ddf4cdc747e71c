#pragma once
// Lets the player feel the fight where the device can vibrate: a buzz when the fighter takes a
// hit, a double pulse for every kill and a short knock when a heavy blow (a combo's finisher, or
// any blow of the heavy sword) lands. On the roots of the fighter and enemy templates, beside
// HitFeedback; like it, it only watches health after each frame's updates. Off with the saved
// vibration switch.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/services/haptics.h"

class Enemy;
class Player;

class HitVibration : public engine::Behaviour {
  ENGINE_COMPONENT(HitVibration)

 public:
  // Of several in one frame the one with the most time on plays, so a hit taken wins.
  static inline const engine::VibrationPattern kTakenHit{60};
  static inline const engine::VibrationPattern kKill{25, 40, 25};
  static inline const engine::VibrationPattern kHeavyBlow{35};

  void Awake() override;
  // After every frame's updates, on game time.
  void LateUpdate() override;

 private:
  int Health() const;

  engine::Ref<Enemy> enemy_;
  engine::Ref<Player> player_;
  int lastHealth_ = -1;
  bool vibrationIsActive_ = true;
};
