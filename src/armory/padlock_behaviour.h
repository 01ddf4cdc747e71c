#pragma once
// Puts a padlock on every carousel icon whose weapon is not owned, and takes it off when the
// weapon is bought. In the armory; the carousel calls it after each rebuild of its row.

#include "engine/core/behaviour.h"

class PadlockBehaviour : public engine::Behaviour {
  ENGINE_COMPONENT(PadlockBehaviour)

 public:
  // The padlock template, copied onto locked icons.
  engine::Ref<engine::GameObject> Padlock;

  // A padlock on each icon of the carousel's row whose weapon is not owned.
  void InstantiatePadlock();
  // Removes every child of the icon `weapon`.
  void RemovePadlock(engine::GameObject* weapon);
};
