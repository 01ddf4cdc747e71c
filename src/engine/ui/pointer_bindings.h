#pragma once
// Press and release bindings on any widget: the defence button's hold (press starts the move,
// release ends it). The release goes to the widget that took the press, wherever the pointer is
// let go, or as soon as it slides off the widget; each pointer that presses raises its own pair.

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class PointerBindings : public Component, public PointerHandler {
  ENGINE_COMPONENT(PointerBindings)

 public:
  PointerBindings() = default;
  PointerBindings(const PointerBindings& other)
      : Component(other),
        PointerHandler(other),
        onPointerDown_(other.onPointerDown_),
        onPointerUp_(other.onPointerUp_),
        onSlideIn_(other.onSlideIn_),
        followsSlidingPointer_(other.followsSlidingPointer_) {}

  UiEvent& onPointerDown() { return onPointerDown_; }
  UiEvent& onPointerUp() { return onPointerUp_; }
  // Raised after onPointerDown when the press came from a pointer sliding on from a neighbour.
  UiEvent& onSlideIn() { return onSlideIn_; }
  void followsSlidingPointer(bool value) { followsSlidingPointer_ = value; }

  bool HandlesPress() const override { return true; }
  bool FollowsSlidingPointer() const override { return followsSlidingPointer_; }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  UiEvent onPointerDown_;
  UiEvent onPointerUp_;
  UiEvent onSlideIn_;
  bool followsSlidingPointer_ = false;
};

}  // namespace engine::ui
