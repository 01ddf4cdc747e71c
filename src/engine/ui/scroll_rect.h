#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, horizontally and/or
// vertically. Released, it glides on (inertia, slowed by the deceleration rate) and, past an end,
// springs back (elastic) or stops there (clamped). The armory carousel sits on its content and
// switches the inertia off and on while it snaps; its drag bindings tell it when a finger holds
// the row. Put a RectMask on the viewport to clip the content to it.
//
// Runs on unscaled time, in the after-frame update, so it scrolls in a paused menu too.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour, public PointerHandler {
  ENGINE_COMPONENT(ScrollRect)

 public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  RectTransform* content() const { return content_.get(); }
  void content(Ref<RectTransform> value) { content_ = std::move(value); }
  // The visible window; null takes this object's rectangle.
  RectTransform* viewport() const;
  void viewport(Ref<RectTransform> value) { viewport_ = std::move(value); }

  bool horizontal() const { return horizontal_; }
  void horizontal(bool value) { horizontal_ = value; }
  bool vertical() const { return vertical_; }
  void vertical(bool value) { vertical_ = value; }
  MovementType movementType() const { return movementType_; }
  void movementType(MovementType value) { movementType_ = value; }
  // Seconds the elastic spring takes, roughly, to bring an overscrolled content back.
  float elasticity() const { return elasticity_; }
  void elasticity(float seconds) { elasticity_ = seconds; }
  // May be switched in any frame; off stops a glide at the next update (an elastic end still
  // springs back).
  bool inertia() const { return inertia_; }
  void inertia(bool value);
  // The share of its speed a glide keeps after one second (0-1).
  float decelerationRate() const { return decelerationRate_; }
  void decelerationRate(float value) { decelerationRate_ = value; }

  // Canvas pixels per second of the content, as measured while dragging and gliding.
  glm::vec2 velocity() const { return velocity_; }
  void velocity(glm::vec2 value) { velocity_ = value; }
  // Where the content stands: its anchored position. Setting it stops any glide.
  glm::vec2 contentPosition() const;
  void contentPosition(glm::vec2 value);
  // 0 shows the content's left (bottom) end, 1 its right (top) end; 0 on an axis where the
  // content fits inside the viewport. Setting it stops any glide on that axis.
  glm::vec2 normalizedPosition() const;
  void normalizedPosition(glm::vec2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void horizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void verticalNormalizedPosition(float value);

  // Moves the content the least that shows the whole of `target` (a rectangle on the content) in
  // the viewport, as far as the content's ends allow; the keyboard's focus brings its widget so.
  void ScrollIntoView(const RectTransform& target);

  // A finger or the mouse is dragging the content.
  bool dragging() const { return dragging_; }
  UiEvent& onBeginDrag() { return onBeginDrag_; }
  UiEvent& onEndDrag() { return onEndDrag_; }

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  void LateUpdate() override;
  void OnDisable() override;

  // How far the content must move on each axis to be back within its ends (0 when it is).
  glm::vec2 Overscroll() const { return CalculateOffset({0.0f, 0.0f}); }

 private:
  struct Bounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
  };
  // The viewport's and the content's rectangles in the viewport's space.
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  glm::vec2 LocalCursor(glm::vec2 screenPoint) const;
  void SetContentAnchoredPosition(glm::vec2 position);

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  UiEvent onBeginDrag_;
  UiEvent onEndDrag_;

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  int dragPointer_ = 0;
  glm::vec2 pointerStart_{0.0f};
  glm::vec2 contentStart_{0.0f};
  glm::vec2 previousPosition_{0.0f};
  bool hasPrevious_ = false;
};

}  // namespace engine::ui
