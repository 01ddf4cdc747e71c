#pragma once
// Sizes its rectangle to its parent's less a margin on every side, but never beyond a largest
// size, and keeps it in the middle: a menu card that fills a phone's short screen and stays a
// card on a tablet or a wide monitor.

#include <glm/glm.hpp>

#include "engine/ui/layout_controller.h"

namespace engine::ui {

class BoundedFitter : public LayoutController {
  ENGINE_COMPONENT(BoundedFitter)

 public:
  BoundedFitter() = default;

  // Canvas pixels kept free on each side of the parent.
  glm::vec2 margin() const { return margin_; }
  void margin(glm::vec2 value) { margin_ = value; }
  // The largest size, canvas pixels.
  glm::vec2 maxSize() const { return maxSize_; }
  void maxSize(glm::vec2 value) { maxSize_ = value; }

  // Runs with the aspect placements, after the safe area and before the layout groups.
  int layoutPass() const override { return 1; }
  void ApplyLayout(UiSystem& ui) override;

 private:
  glm::vec2 margin_{0.0f};
  glm::vec2 maxSize_{1920.0f, 1080.0f};
};

}  // namespace engine::ui
