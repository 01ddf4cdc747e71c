#pragma once
// Press and release bindings on any widget: the defence button's hold (press starts the move,
// release ends it). The release goes to the widget that took the press, wherever the pointer is
// let go; each pointer that presses raises its own pair.

#include "engine/core/component.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class PointerBindings : public Component, public PointerHandler {
  ENGINE_COMPONENT(PointerBindings)

 public:
  PointerBindings() = default;
  PointerBindings(const PointerBindings& other)
      : Component(other), PointerHandler(other), onPointerDown_(other.onPointerDown_), onPointerUp_(other.onPointerUp_) {}

  UiEvent& onPointerDown() { return onPointerDown_; }
  UiEvent& onPointerUp() { return onPointerUp_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

 private:
  UiEvent onPointerDown_;
  UiEvent onPointerUp_;
};

}  // namespace engine::ui
