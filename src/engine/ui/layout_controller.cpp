/*
 * Keeps a component listed with the user-interface system while it is active, and gives layout
 * code setters that skip unchanged values. Activation drops the previous registration, then
 * registers again and lays out at once, without waiting for the next pass.
 */
#include "engine/ui/layout_controller.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

LayoutController::~LayoutController() {
  if (registeredWith_) registeredWith_->RemoveLayoutController(this);
}

void LayoutController::OnEngineActiveChanged(bool active) {
  if (registeredWith_) registeredWith_->RemoveLayoutController(this);
  registeredWith_ = nullptr;
  if (!active) return;
  registeredWith_ = UiSystem::Of(engine());
  if (registeredWith_) {
    registeredWith_->AddLayoutController(this);
    ApplyLayout(*registeredWith_);
  }
}

RectTransform* LayoutController::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void SetAnchors(RectTransform& rect, glm::vec2 min, glm::vec2 max) {
  if (rect.anchorMin() != min) rect.anchorMin(min);
  if (rect.anchorMax() != max) rect.anchorMax(max);
}

void SetSizeDelta(RectTransform& rect, glm::vec2 size) {
  if (rect.sizeDelta() != size) rect.sizeDelta(size);
}

void SetAnchoredPosition(RectTransform& rect, glm::vec2 position) {
  // Compares with a tolerance because the anchored position is recomputed by subtraction, so
  // rounding could make the value just written look different.
  if (glm::any(glm::greaterThan(glm::abs(rect.anchoredPosition() - position), glm::vec2(1e-4f))))
    rect.anchoredPosition(position);
}

}  // namespace engine::ui
