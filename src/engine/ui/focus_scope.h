#pragma once
// A screen or panel that the keyboard and a controller work as one: the pause screen, the
// game-over screen, a menu panel, an outside service's card. While it is the front scope (the
// active one drawn over every other), the arrow keys, Tab and Return reach only the widgets inside
// it, and the back action (Escape, a controller's B, the system's back) runs its onBack bindings.
// When it comes to the front it gives the focus to firstFocus (else to its first focusable widget);
// when it comes back to the front after another scope covered it, the focus returns where it was.
// A scope that was closed opens afresh, unless it remembers its focus (a menu's main panel, left
// for a panel it opened and shown again when that one closes).

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class FocusScope : public Component {
  ENGINE_COMPONENT(FocusScope)

 public:
  FocusScope() = default;
  FocusScope(const FocusScope& other)
      : Component(other),
        firstFocus(other.firstFocus),
        takesFocus(other.takesFocus),
        remembersFocus(other.remembersFocus),
        onBack_(other.onBack_) {}

  // Where the focus goes when the scope comes to the front; none takes the first focusable widget
  // below the scope in tree order.
  Ref<GameObject> firstFocus;
  // False for a screen whose buttons the keyboard presses by keys of their own (the arena's
  // controls): no widget of it takes the focus, and only the back action reaches it.
  bool takesFocus = true;
  // Whether the focus returns where it was also after the scope was closed, not only covered.
  bool remembersFocus = false;

  // The way back from this scope: closing it, or what closing means here (resuming the match).
  UiEvent& onBack() { return onBack_; }
  const UiEvent& onBack() const { return onBack_; }

  // Where the focus was when this scope stopped being the front one; the navigator keeps it.
  Ref<GameObject> lastFocus;

  void OnEngineAwake() override;

 private:
  UiEvent onBack_;
};

}  // namespace engine::ui
