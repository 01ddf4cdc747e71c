#pragma once
// Arms an enemy fighter when it is created: a copy of its kind's weapon in this hand, and for a
// dagger fighter a second dagger in the left hand, drawn in front. On the fighter's hand object.

#include "engine/core/behaviour.h"

class Enemy;

class EnemyEquip : public engine::Behaviour {
  ENGINE_COMPONENT(EnemyEquip)

 public:
  // Drawing order of the dagger in the left hand.
  static constexpr int kLeftDaggerSortingOrder = 47;

  engine::Ref<engine::GameObject> lightSword;
  engine::Ref<engine::GameObject> heavySword;
  engine::Ref<engine::GameObject> daggers;
  engine::Ref<engine::GameObject> leftHand;
  engine::Ref<Enemy> enemy;
  engine::Ref<engine::GameObject> instance;

  void Awake() override;

 private:
  engine::GameObject* Hold(engine::GameObject* weapon, engine::GameObject* hand);
};
