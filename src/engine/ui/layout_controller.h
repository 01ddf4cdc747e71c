#pragma once
// Base of the components that place rectangles from the screen or from their children each frame
// (safe-area fitting, aspect-following anchors, layout groups). While active they are listed with
// the user-interface system, which runs them after sizing the canvases: first by kind (safe
// area, then aspect, then groups), then parents before children.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

namespace engine::ui {

class UiSystem;

class LayoutController : public Component {
 public:
  LayoutController() = default;
  LayoutController(const LayoutController& other) : Component(other) {}
  ~LayoutController() override;

  // Lower runs first.
  virtual int layoutPass() const = 0;
  virtual void ApplyLayout(UiSystem& ui) = 0;

  void OnEngineActiveChanged(bool active) override;

 protected:
  RectTransform* rectTransform() const;

 private:
  UiSystem* registeredWith_ = nullptr;
};

// Setters that leave a rectangle alone when nothing changes, so a steady layout costs nothing.
void SetAnchors(RectTransform& rect, glm::vec2 min, glm::vec2 max);
void SetSizeDelta(RectTransform& rect, glm::vec2 size);
void SetAnchoredPosition(RectTransform& rect, glm::vec2 position);

}  // namespace engine::ui
