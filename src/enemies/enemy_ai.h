#pragma once
// Pursuit of an enemy fighter: finds the player, turns toward him and runs until in reach. On
// the enemy's root beside Enemy; its target, isRunning and facingLeft are read by the combat.

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

class Enemy;

class EnemyAI : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyAI)

 public:
  bool isRunning = false;
  bool searachingForPlayer = false;
  int speed = 0;
  engine::Ref<engine::Transform> target;
  engine::Ref<Enemy> enemy;
  bool facingLeft = false;

  void Start() override;
  void Update() override;

 private:
  engine::Routine SearchForPlayer();
  void Turn();
};
