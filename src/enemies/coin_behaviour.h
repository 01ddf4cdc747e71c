#pragma once
// Makes a dropped coin collectable: the fighter touching it adds it to the match and to the gold
// total, the pickup sound plays and the coin goes. On the child of the coin template that
// carries the trigger collider.

#include "engine/core/behaviour.h"

class CoinBehaviour : public engine::Behaviour {
  ENGINE_COMPONENT(CoinBehaviour)

 public:
  void OnTriggerEnter2D(const engine::Contact2D& contact) override;

 private:
  // A second contact in the same step must not count the coin twice.
  bool pickedUp_ = false;
};
