/*
 * Keeps two separate looks for a widget: a tint chosen from the interactable flag and the press
 * count, and a focus look made of a ring and a larger scale. Setters and pointer calls change the
 * state first and then run ApplyTint, which picks the colour afresh. Focus calls go through
 * ShowFocus, which acts only on a change, so the scale is not multiplied twice.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine::ui {

Selectable::Selectable(const Selectable& other)
    : Component(other),
      PointerHandler(other),
      FocusHandler(other),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      normalColor_(other.normalColor_),
      pressedColor_(other.pressedColor_),
      disabledColor_(other.disabledColor_),
      focusScale_(other.focusScale_),
      focusRingOutset_(other.focusRingOutset_) {}

void Selectable::OnEngineAwake() {
  // A copy of a focused widget brings its ring along; it is not focused itself.
  if (Transform* ring = transform()->Find(kFocusRingName)) {
    focusRing_ = ring->gameObject();
    ring->gameObject()->SetActive(false);
  }
  ApplyTint();
}

void Selectable::interactable(bool value) {
  interactable_ = value;
  // Forgets held presses, so a widget enabled again under a held finger shows its normal colour.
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

void Selectable::disabledColor(glm::vec4 value) {
  disabledColor_ = value;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  ++pressCount_;
  // A press carries the focus along, so the keys go on from the widget last used.
  if (EventSystem* events = EventSystem::Of(engine()); events && events->focused()) events->Focus(gameObject());
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  // The count can already be 0 here, because disabling or deactivating the widget clears it in
  // mid-press.
  if (pressCount_ > 0) --pressCount_;
  ApplyTint();
}

void Selectable::OnFocusChanged(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  const EventSystem* events = EventSystem::Of(engine());
  ShowFocus(focused && (!events || events->navigator().focusShown()));
  // A widget the keyboard reaches inside a scroll view scrolls into sight.
  if (!focused) return;
  const auto* rect = RectTransform::Of(transform());
  // Starts at the parent and stops at the nearest scroll view, so outer ones stay put.
  for (const Transform* t = transform()->parent(); rect && t; t = t->parent())
    if (auto* scroll = t->gameObject()->GetComponent<ScrollRect>()) {
      scroll->ScrollIntoView(*rect);
      break;
    }
}

void Selectable::OnFocusShown(bool shown) {
  if (focused_) ShowFocus(shown);
}

void Selectable::ShowFocus(bool show) {
  if (show == focusLook_) return;
  focusLook_ = show;
  if (show) {
    // Saved before growing: a scale of 2 with factor 1.06 becomes 2.12, and losing the focus
    // restores 2 even if focusScale_ changed meanwhile.
    unfocusedScale_ = transform()->localScale();
    transform()->localScale(unfocusedScale_ * focusScale_);
    if (!focusRing_) focusRing_ = CreateFocusRing(engine(), *gameObject(), focusRingOutset_);
  } else {
    transform()->localScale(unfocusedScale_);
  }
  if (GameObject* ring = focusRing_.get()) ring->SetActive(show);
}

void Selectable::OnEngineActiveChanged(bool active) {
  if (!active) pressCount_ = 0;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic();
  if (!graphic) return;
  // Disabled wins over pressed. With two pointers down, one release leaves the count at 1 and the
  // pressed colour on.
  graphic->tint(!interactable_     ? disabledColor_
                : pressCount_ > 0 ? pressedColor_
                                  : normalColor_);
}

}  // namespace engine::ui
