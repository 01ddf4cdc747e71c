/*
 * Pointer clicks and submits both invoke the same bindings, and do nothing while the button is not
 * interactable.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable()) onClick_.Invoke(engine().log());
}

void Button::OnSubmit() {
  if (interactable()) onClick_.Invoke(engine().log());
}

}  // namespace engine::ui
