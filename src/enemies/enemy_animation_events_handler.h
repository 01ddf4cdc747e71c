#pragma once
// Receives the animation events of an enemy fighter's clips (hit frame, parry window, sounds) and
// passes them to its Enemy and to the gameplay sound relay. On the object of the fighter's
// animation controller.

#include <string>

#include "engine/core/behaviour.h"

class Enemy;
class GameplaySoundEventsHandler;

class EnemyAnimationEventsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyAnimationEventsHandler)

 public:
  engine::Ref<Enemy> enemy;
  engine::Ref<GameplaySoundEventsHandler> soundEventsHandler;

  // Animation events.
  void ApplyDamage();
  void PlaySound(std::string typeOfSound);
  void SwordSwing(std::string typeOfSword);
  void setParry();

  void Start() override;
};
