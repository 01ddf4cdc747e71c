#pragma once
// A label that shows the player's gold total, shared by the whole game and kept by the profile
// under the preference "GoldenCoinsAmount". Every gold label carries one; it shows the total and
// never writes it.

#include "engine/core/behaviour.h"
#include "persistence/profile.h"

namespace engine::ui {
class RichText;
}

class GoldenCoinsCounter : public engine::Behaviour {
  ENGINE_COMPONENT(GoldenCoinsCounter)

 public:
  engine::Ref<engine::ui::RichText> textMesh;
  // The gold total, which the profile's operations change.
  static inline int& goldenCoinsAmount = Profile::gold_;

  // Created: the total is read again from the store.
  void Awake() override;
  // Every frame: the label shows the total.
  void Update() override;
};
