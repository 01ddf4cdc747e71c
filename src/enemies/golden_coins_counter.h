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

  void Awake() override;
  void Update() override;
};
