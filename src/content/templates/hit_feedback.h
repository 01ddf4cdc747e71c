#pragma once
// Makes a landed blow readable on the figure that takes it: a short bright flash of the figure and
// an impact burst where the blow lands; when an enemy dies it leaves a collapsing copy of its
// figure behind (a FallenFigure), since the enemy itself is removed in the frame of its death.
// On the roots of the fighter and enemy templates. It only watches health after each frame's
// updates, so the rules of a fight, the game clock and the enemy's removal never wait on it.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine
class Enemy;
class Player;

class HitFeedback : public engine::Behaviour {
  ENGINE_COMPONENT(HitFeedback)

 public:
  static constexpr float kFlashSeconds = 0.1f;  // game time
  // How far the figure's colours go toward white at the start of the flash.
  static constexpr float kFlashStrength = 0.8f;

  engine::Ref<engine::Transform> figure;          // the rig's animated "Body"
  engine::Ref<engine::GameObject> impact;         // template spawned where the blow lands
  engine::Ref<engine::Transform> impactPosition;  // where it lands; the carrier's root when none
  bool collapsesOnDeath = false;

  void Awake() override;
  // After every frame's updates, on game time: the blows of the frame have all landed by then.
  void LateUpdate() override;

  bool flashing() const { return flashLeft_ > 0.0f; }

 private:
  struct Piece {
    engine::Ref<engine::SpriteRenderer> renderer;
    glm::vec4 color;
  };
  int Health() const;
  void StartFlash();
  void ShowFlash(float strength);
  void EndFlash();
  void Collapse();

  engine::Ref<Enemy> enemy_;
  engine::Ref<Player> player_;
  std::vector<Piece> flashed_;
  int lastHealth_ = -1;
  float flashLeft_ = 0.0f;
  bool reduceMotion_ = false;
  bool collapsed_ = false;
};
