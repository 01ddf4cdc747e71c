#pragma once
// A push button: runs its click bindings when a pointer is released over it after being pressed
// on it, or when Return is pressed while it holds the keyboard focus, while it is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
  ENGINE_COMPONENT(Button)

 public:
  Button() = default;
  Button(const Button& other) : Selectable(other), onClick_(other.onClick_) {}

  UiEvent& onClick() { return onClick_; }
  const UiEvent& onClick() const { return onClick_; }

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEventData& data) override;
  void OnSubmit() override;

 private:
  UiEvent onClick_;
};

}  // namespace engine::ui
