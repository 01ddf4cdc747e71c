#pragma once
// Lets a thumb roll from one walk button onto the other. The fighter takes a walk press only from
// its idle stance, and the button just let go leaves it running for a few frames more: a press
// that slid on is therefore repeated every frame until the fighter walks the new way (or the
// thumb lets go). On the HUD's controls panel.

#include "engine/core/behaviour.h"

class CharacterManager;

class WalkThumb : public engine::Behaviour {
  ENGINE_COMPONENT(WalkThumb)

 public:
  engine::Ref<CharacterManager> characterManager;

  // Bound to the walk buttons: a thumb slid onto one (-1 left, 1 right), and a thumb let go.
  void SlidOn(int direction) { pending_ = direction; }
  void LetGo() { pending_ = 0; }
  int pending() const { return pending_; }

  // Every frame.
  void Update() override;

 private:
  int pending_ = 0;
};
