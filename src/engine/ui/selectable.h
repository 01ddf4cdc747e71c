#pragma once
// Base of the widgets a player works: buttons, toggles, dropdowns. It takes presses and the
// keyboard focus, and tints its target graphic (its own object's graphic unless set) with the
// normal, pressed and disabled colours. While it holds the focus it shows a bright ring around
// itself (focus_ring.h) and grows a little.

#include "engine/ui/focus_handler.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class Selectable : public Component, public PointerHandler, public FocusHandler {
 public:
  Selectable() = default;
  Selectable(const Selectable& other);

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
  // Holds the keyboard focus.
  bool focused() const { return focused_; }
  // The scale the widget takes while focused, as a factor of its own (1 keeps its size).
  float focusScale() const { return focusScale_; }
  void focusScale(float value) { focusScale_ = value; }
  // Canvas pixels the ring stands outside the widget's edges; below 0 it lies inside them (rows
  // of a list, whose neighbours and mask would cover a ring outside).
  float focusRingOutset() const { return focusRingOutset_; }
  void focusRingOutset(float value) { focusRingOutset_ = value; }
  // The ring shown while focused (made on the first focus), or null.
  GameObject* focusRing() const { return focusRing_.get(); }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;

  bool CanFocus() const override { return interactable_ && isActiveAndEnabled(); }
  void OnFocusChanged(bool focused) override;
  void OnFocusShown(bool shown) override;

  void OnEngineAwake() override;
  void OnEngineActiveChanged(bool active) override;

 protected:
  void ApplyTint();
  // Puts the focus's look on or takes it off.
  void ShowFocus(bool show);

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  glm::vec4 normalColor_{1.0f};
  glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  int pressCount_ = 0;  // pointers holding it now
  bool focused_ = false;
  bool focusLook_ = false;  // the ring up and the larger size on
  float focusScale_ = 1.06f;
  float focusRingOutset_ = kFocusRingOutset;
  Ref<GameObject> focusRing_;  // not copied: a copy takes the ring of its own tree
  glm::vec3 unfocusedScale_{1.0f};
};

}  // namespace engine::ui
