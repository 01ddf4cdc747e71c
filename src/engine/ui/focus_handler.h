#pragma once
// What widgets receive from the keyboard through the event system: the focused widget takes the
// arrow keys (to move the focus, or to use them itself), Return (submit) and Escape (cancel). A
// component that can hold the focus derives from FocusHandler besides Component.

#include <glm/glm.hpp>

namespace engine::ui {

class FocusHandler {
 public:
  virtual ~FocusHandler() = default;

  // Whether the focus may rest here now (an interactable widget).
  virtual bool CanFocus() const { return true; }
  virtual void OnFocusChanged(bool /*focused*/) {}
  // Whether the focus is shown (FocusNavigator::focusShown) changed while this widget holds it.
  virtual void OnFocusShown(bool /*shown*/) {}
  // Return on the focused widget.
  virtual void OnSubmit() {}
  // Escape: offered to the focused widget, then to its parents, until one takes it.
  virtual bool OnCancel() { return false; }
  // An arrow key as a unit direction, y up; true when the widget used it itself.
  virtual bool OnMoveKey(glm::vec2 /*direction*/) { return false; }
};

}  // namespace engine::ui
