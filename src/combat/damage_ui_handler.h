#pragma once
// The damage overlay flashed on every unblocked hit: its clip ends by hiding the overlay again.

#include "engine/core/behaviour.h"

class DamageUIHandler : public engine::Behaviour {
  ENGINE_COMPONENT(DamageUIHandler)

 public:
  // Defined with the operation table, so that linking the class links its operations.
  ~DamageUIHandler() override;

  // Animation event at the end of the overlay's clip.
  void DisableUI();
};
