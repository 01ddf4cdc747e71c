#pragma once
// A push button: runs its click bindings when a pointer is released over it after being pressed
// on it, while it is interactable. It tints its target image (its own object's image unless set)
// with the normal, pressed and disabled colours.

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Component, public PointerHandler {
  ENGINE_COMPONENT(Button)

 public:
  Button() = default;
  Button(const Button& other);

  UiEvent& onClick() { return onClick_; }
  const UiEvent& onClick() const { return onClick_; }

  bool interactable() const { return interactable_; }
  void interactable(bool value);
  // The graphic the colours tint; null takes the graphic on this object.
  Graphic* targetGraphic() const;
  void targetGraphic(Ref<Graphic> value);

  glm::vec4 normalColor() const { return normalColor_; }
  void normalColor(glm::vec4 value);
  glm::vec4 pressedColor() const { return pressedColor_; }
  void pressedColor(glm::vec4 value);
  glm::vec4 disabledColor() const { return disabledColor_; }
  void disabledColor(glm::vec4 value);
  // Held down by at least one pointer.
  bool pressed() const { return pressCount_ > 0; }

  bool HandlesPress() const override { return true; }
  bool HandlesClick() const override { return true; }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

  void OnEngineAwake() override { ApplyTint(); }
  void OnEngineActiveChanged(bool active) override;

 private:
  void ApplyTint();

  UiEvent onClick_;
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  glm::vec4 normalColor_{1.0f};
  glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  int pressCount_ = 0;  // pointers holding it now
};

}  // namespace engine::ui
