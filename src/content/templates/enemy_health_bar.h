#pragma once
// A thin health bar over an enemy, shown from the first blow it takes (a blow of 0 included) and
// for the rest of its life: the fill shows the health left, and a pale trail of what the last
// blows took drains after it; the bar fades in when it first shows. With reduced motion the bar
// stands still: it shows at once and the trail keeps to the fill. On the enemy templates' roots,
// its pieces on the root's "HealthBar" child; it only reads the enemy after each frame's updates.

#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine
class Enemy;

class EnemyHealthBar : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyHealthBar)

 public:
  static constexpr float kFadeInSeconds = 0.15f;   // game time
  static constexpr float kTrailHoldSeconds = 0.25f;
  static constexpr float kTrailDrainPerSecond = 1.2f;  // of the full bar

  engine::Ref<engine::GameObject> bar;   // inactive until the enemy is struck
  engine::Ref<engine::Transform> fill;   // pivot on its left edge; x scale is the health left
  engine::Ref<engine::Transform> trail;  // likewise, the health before the last blows

  void Awake() override;
  // After every frame's updates, on game time.
  void LateUpdate() override;

  bool shown() const { return shown_; }
  float fillAmount() const { return fillAmount_; }
  float trailAmount() const { return trailAmount_; }
  // The bar's opacity, 0 to 1.
  float opacity() const { return opacity_; }

 private:
  void Show();
  void Apply();

  struct Piece {
    engine::Ref<engine::SpriteRenderer> renderer;
    float alpha = 1.0f;
  };

  engine::Ref<Enemy> enemy_;
  std::vector<Piece> pieces_;
  bool reduceMotion_ = false;
  bool shown_ = false;
  float fillAmount_ = 1.0f;
  float trailAmount_ = 1.0f;
  float holdLeft_ = 0.0f;
  float opacity_ = 0.0f;
};
