#pragma once
// The armory's carousel for the keyboard and a controller: while it holds the focus, Left and
// Right bring the neighbouring weapon to the centre (the carousel's own snapping glides the row
// there); past either end the arrow moves the focus on. On the carousel's scroll view; pointers
// pass it by, so dragging the row works as before.

#include "engine/ui/selectable.h"

class SnapScrolling;

namespace content::menus {

class CarouselKeys : public engine::ui::Selectable {
  ENGINE_COMPONENT(CarouselKeys)

 public:
  // How far toward the neighbour the row is moved: past halfway, so the carousel picks it.
  static constexpr float kNudge = 0.55f;

  CarouselKeys() { focusScale(1.0f); }

  engine::Ref<SnapScrolling> carousel;

  bool HandlesPress() const override { return false; }
  bool OnMoveKey(glm::vec2 direction) override;
};

}  // namespace content::menus
