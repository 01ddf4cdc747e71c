#pragma once
// The player's gold total, shared by the whole game and kept in the preference
// "GoldenCoinsAmount", shown on the label it sits on. Every gold label carries one.

#include "engine/core/behaviour.h"

namespace engine::ui {
class RichText;
}

class GoldenCoinsCounter : public engine::Behaviour {
  ENGINE_COMPONENT(GoldenCoinsCounter)

 public:
  engine::Ref<engine::ui::RichText> textMesh;
  static inline int goldenCoinsAmount = 0;
  // Adds coins to the total, which stops at the largest int instead of wrapping negative (a
  // total clamped from a huge stored value must not turn into nothing at the next coin).
  static void AddGold(int coins);

  void Awake() override;
  void Update() override;
};
