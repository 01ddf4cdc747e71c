#pragma once
// Keeps its rectangle over the part of the screen the device leaves free: the whole canvas minus
// the safe-area insets (a phone's notch and rounded corners). Put it on a full-screen panel
// directly under the canvas and the menus' edge-anchored widgets inside it.

#include "engine/ui/layout_controller.h"

namespace engine::ui {

class SafeAreaFitter : public LayoutController {
  ENGINE_COMPONENT(SafeAreaFitter)

 public:
  SafeAreaFitter() = default;

  int layoutPass() const override { return 0; }
  void ApplyLayout(UiSystem& ui) override;
};

}  // namespace engine::ui
