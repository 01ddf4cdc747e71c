#include "engine/ui/button.h"

#include "engine/core/engine.h"

namespace engine::ui {

Button::Button(const Button& other)
    : Component(other),
      PointerHandler(other),
      onClick_(other.onClick_),
      interactable_(other.interactable_),
      targetGraphic_(other.targetGraphic_),
      normalColor_(other.normalColor_),
      pressedColor_(other.pressedColor_),
      disabledColor_(other.disabledColor_) {}

void Button::interactable(bool value) {
  interactable_ = value;
  if (!value) pressCount_ = 0;
  ApplyTint();
}

Graphic* Button::targetGraphic() const {
  if (Graphic* set = targetGraphic_.get()) return set;
  return GetComponent<Graphic>();
}

void Button::targetGraphic(Ref<Graphic> value) {
  targetGraphic_ = std::move(value);
  ApplyTint();
}

void Button::normalColor(glm::vec4 value) {
  normalColor_ = value;
  ApplyTint();
}

void Button::pressedColor(glm::vec4 value) {
  pressedColor_ = value;
  ApplyTint();
}

void Button::disabledColor(glm::vec4 value) {
  disabledColor_ = value;
  ApplyTint();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  ++pressCount_;
  ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
  if (pressCount_ > 0) --pressCount_;
  ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable_) onClick_.Invoke(engine().log());
}

void Button::OnEngineActiveChanged(bool active) {
  if (!active) pressCount_ = 0;
  ApplyTint();
}

void Button::ApplyTint() {
  Graphic* graphic = targetGraphic();
  if (!graphic) return;
  graphic->tint(!interactable_ ? disabledColor_ : pressCount_ > 0 ? pressedColor_ : normalColor_);
}

}  // namespace engine::ui
