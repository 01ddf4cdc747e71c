/*
 * Folds the interactable flag, the count of holding pointers and the focus flag into one tint for
 * the target graphic. Setters and event handlers change their own field and then call ApplyTint,
 * which chooses the colour again from the whole state, so no handler needs to know what the others
 * did. Gaining focus also brings the widget into view in the scroll view around it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui {

// The press count and the focus are left out, so a copy of a held widget starts released and
// unfocused.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerHandler(other),
      FocusHandler(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      normalColor_(other.normalColor_),
      pressedColor_(other.pressedColor_),
      focusedColor_(other.focusedColor_),
      disabledColor_(other.disabledColor_) {}

void Selectable::interactable(bool value) {
  interactable_ = value;
  // Releases that come later find the count at 0, and OnPointerUp leaves it there.
  if (!value) pressCount_ = 0;
  ApplyTint();
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* set = targetGraphic_.get()) return set;
  return GetComponent<Graphic>();
}

void Selectable::targetGraphic(Ref<Graphic> value) {
  targetGraphic_ = std::move(value);
  ApplyTint();
}

void Selectable::normalColor(glm::vec4 value) {
  normalColor_ = value;
  ApplyTint();
}

void Selectable::pressedColor(glm::vec4 value) {
  pressedColor_ = value;
  ApplyTint();
}

void Selectable::focusedColor(glm::vec4 value) {
  focusedColor_ = value;
  ApplyTint();
}

void Selectable::disabledColor(glm::vec4 value) {
  disabledColor_ = value;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  // A count, not a flag: with two fingers down it is 2, and lifting one leaves 1, still pressed.
  ++pressCount_;
  // Once the keyboard is in use, a press carries the focus along; a touch-only player never sees it.
  if (EventSystem* events = EventSystem::Of(engine()); events && events->focused()) events->Focus(gameObject());
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  if (pressCount_ > 0) --pressCount_;
  ApplyTint();
}

void Selectable::OnFocusChanged(bool focused) {
  focused_ = focused;
  ApplyTint();
  // A widget the keyboard reaches inside a scroll view scrolls into sight.
  if (!focused) return;
  const auto* rect = RectTransform::Of(transform());
  // The search starts at the parent and stops at the nearest scroll view; views further out are
  // not moved from here.
  for (const Transform* t = transform()->parent(); rect && t; t = t->parent())
    if (auto* scroll = t->gameObject()->GetComponent<ScrollRect>()) {
      scroll->ScrollIntoView(*rect);
      break;
    }
}

void Selectable::OnEngineActiveChanged(bool active) {
  if (!active) pressCount_ = 0;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic();
  if (!graphic) return;
  graphic->tint(!interactable_     ? disabledColor_
                : pressCount_ > 0 ? pressedColor_
                : focused_        ? focusedColor_
                                  : normalColor_);
}

}  // namespace engine::ui
