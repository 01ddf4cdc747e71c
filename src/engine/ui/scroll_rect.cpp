/*
 * Scrolls a content rectangle behind a viewport by dragging, inertia and a spring at the ends.
 * Bounds are compared in the viewport's space, and CalculateOffset gives the correction that
 * brings the content back to its limits. OnDrag places the content from the positions stored at
 * the start of the drag, while LateUpdate measures its speed. After release, LateUpdate uses that
 * speed to glide or spring back. Drags, glides and direct positioning go through
 * SetContentAnchoredPosition, which holds locked axes still; the normalized setter writes the
 * content directly.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace engine::ui {

namespace {

// Speeds below this (canvas pixels per second) count as stopped.
constexpr float kRestSpeed = 1.0f;
// A spring this close to its end (canvas pixels) has arrived.
constexpr float kRestDistance = 0.5f;

// How far a drag past an end shows: less and less of the overshoot, never more than the view.
float RubberDelta(float overStretching, float viewSize) {
  // Guards the division below; a view without size shows no overshoot.
  if (viewSize <= 0.0f) return 0.0f;
  // In a view of 1000, an overshoot of 100 shows as (1 - 1 / 1.055) * 1000, about 52 pixels. The
  // sign follows the overshoot.
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
         (overStretching < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring from `current` toward `target` (the game industry's usual one).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never past the target.
  if ((target - current > 0.0f) == (output > target)) {
    // Landing exactly on the target also brings the velocity to zero, so the spring does not swing
    // back.
    output = target;
    velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
  }
  return output;
}

}  // namespace

// A drag in progress, the velocity and the previous position are not copied, so a copy does not
// continue the original's motion.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      PointerHandler(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movementType_(other.movementType_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      decelerationRate_(other.decelerationRate_),
      onBeginDrag_(other.onBeginDrag_),
      onEndDrag_(other.onEndDrag_) {}

RectTransform* ScrollRect::viewport() const {
  // Without a viewport of its own setting, the component's own rectangle serves as the view.
  if (RectTransform* set = viewport_.get()) return set;
  return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::inertia(bool value) { inertia_ = value; }

glm::vec2 ScrollRect::contentPosition() const {
  const RectTransform* c = content();
  return c ? c->anchoredPosition() : glm::vec2(0.0f);
}

void ScrollRect::contentPosition(glm::vec2 value) {
  SetContentAnchoredPosition(value);
  // A direct placement ends any glide, and resetting the previous position keeps the jump from
  // being measured as drag speed.
  velocity_ = glm::vec2(0.0f);
  previousPosition_ = contentPosition();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* view = viewport();
  if (!view) return {};
  const Rect r = view->rect();
  return {r.min, r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* view = viewport();
  const RectTransform* c = content();
  if (!view || !c) return {};
  glm::vec3 corners[4];
  c->GetWorldCorners(corners);
  // Starts the box at a real corner; starting at zero would wrongly include the viewport's origin.
  Bounds b{glm::vec2(view->InverseTransformPoint(corners[0])), glm::vec2(view->InverseTransformPoint(corners[0]))};
  for (const glm::vec3& corner : corners) {
    const glm::vec2 local(view->InverseTransformPoint(corner));
    b.min = glm::min(b.min, local);
    b.max = glm::max(b.max, local);
  }
  // A content smaller than the view is kept within it as if it filled it, around its pivot.
  const Bounds v = ViewBounds();
  const glm::vec2 excess = v.size() - b.size();
  const glm::vec2 pivot = c->pivot();
  for (int axis = 0; axis < 2; ++axis)
    if (excess[axis] > 0.0f) {
      // For a view spanning 0-100 and content spanning 60-100 with pivot 1, the excess of 60 all
      // goes below, giving 0-100: the content rests against the top.
      b.min[axis] -= excess[axis] * pivot[axis];
      b.max[axis] += excess[axis] * (1.0f - pivot[axis]);
    }
  return b;
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset(0.0f);
  if (movementType_ == MovementType::Unrestricted || !content()) return offset;
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  const bool axes[2] = {horizontal_, vertical_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!axes[axis]) continue;
    // The delta tests a move before it is made: the bounds are those of the content where it
    // stands now.
    const float min = c.min[axis] + delta[axis];
    const float max = c.max[axis] + delta[axis];
    // A gap at the low edge is closed first: a view from 0 to 100 and content from 10 to 300 give
    // -10. The 0.001 margin keeps rounding from counting as a gap.
    if (min > v.min[axis] + 0.001f)
      offset[axis] = v.min[axis] - min;
    else if (max < v.max[axis] - 0.001f)
      offset[axis] = v.max[axis] - max;
  }
  return offset;
}

glm::vec2 ScrollRect::normalizedPosition() const {
  const Bounds v = ViewBounds();
  const Bounds c = ContentBounds();
  glm::vec2 out(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    const float room = c.size()[axis] - v.size()[axis];
    if (room <= 0.0f) continue;
    // Zero shows the content's low edge and one its high edge. A view of 0-100 over content from
    // -150 to 250 has room 300 and gives 150 / 300 = 0.5. An axis without room stays 0.
    out[axis] = (v.min[axis] - c.min[axis]) / room;
  }
  return out;
}

void ScrollRect::normalizedPosition(glm::vec2 value) {
  RectTransform* c = content();
  if (!c) return;
  const Bounds v = ViewBounds();
  const Bounds b = ContentBounds();
  glm::vec2 position = c->anchoredPosition();
  for (int axis = 0; axis < 2; ++axis) {
    const float room = b.size()[axis] - v.size()[axis];
    if (room <= 0.0f) continue;
    // With the view's low edge at 0 and room 300, a value of 0.25 wants the content's low edge at
    // -75.
    const float wantedMin = v.min[axis] - std::clamp(value[axis], 0.0f, 1.0f) * room;
    // The content's own scale between the viewport's space and its anchored position.
    position[axis] += wantedMin - b.min[axis];
    velocity_[axis] = 0.0f;
  }
  c->anchoredPosition(position);
  previousPosition_ = position;
}

void ScrollRect::horizontalNormalizedPosition(float value) {
  // The other axis is written back as read, so its overshoot is clamped and its glide stops too if
  // it has room to scroll.
  normalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::verticalNormalizedPosition(float value) {
  normalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::ScrollIntoView(const RectTransform& target) {
  RectTransform* c = content();
  const RectTransform* view = viewport();
  if (!c || !view || !target.IsChildOf(c)) return;
  glm::vec3 corners[4];
  target.GetWorldCorners(corners);
  glm::vec2 lo(view->InverseTransformPoint(corners[0])), hi = lo;
  for (const glm::vec3& corner : corners) {
    const glm::vec2 local(view->InverseTransformPoint(corner));
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  const Bounds v = ViewBounds();
  glm::vec2 shift(0.0f);
  for (int axis = 0; axis < 2; ++axis) {
    // When the target sticks out on both sides, its low edge is the one aligned.
    if (lo[axis] < v.min[axis]) shift[axis] = v.min[axis] - lo[axis];
    else if (hi[axis] > v.max[axis]) shift[axis] = v.max[axis] - hi[axis];
  }
  if (shift == glm::vec2(0.0f)) return;
  glm::vec2 position = c->anchoredPosition() + shift;
  // Takes back whatever part of the shift would pull the content past its ends, as for a target
  // near the last row.
  if (movementType_ != MovementType::Unrestricted) position += CalculateOffset(position - c->anchoredPosition());
  contentPosition(position);
}

glm::vec2 ScrollRect::LocalCursor(glm::vec2 screenPoint) const {
  const RectTransform* view = viewport();
  // The viewport stays put while the content moves, so the finger's travel does not depend on the
  // scrolling it causes.
  return view ? glm::vec2(view->InverseTransformPoint({screenPoint, 0.0f})) : screenPoint;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content();
  if (!c) return;
  const glm::vec2 now = c->anchoredPosition();
  // A locked axis keeps its present value whatever the caller asked for.
  if (!horizontal_) position.x = now.x;
  if (!vertical_) position.y = now.y;
  if (position != now) c->anchoredPosition(position);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  // One pointer owns the drag; a second one beginning meanwhile is ignored, and its later events
  // fail the pointer check.
  if (!isActiveAndEnabled() || !content() || dragging_) return;
  dragging_ = true;
  dragPointer_ = data.pointerId;
  // The drag starts where the finger went down, so the content follows the finger from there.
  pointerStart_ = LocalCursor(data.pressPosition);
  contentStart_ = contentPosition();
  onBeginDrag_.Invoke(engine().log());
  // Applies the travel between press and drag start at once.
  OnDrag(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || data.pointerId != dragPointer_) return;
  RectTransform* c = content();
  if (!c) return;
  // The finger's travel in the content's parent space, where the anchored position lives.
  const glm::vec2 local = LocalCursor(data.position);
  glm::vec2 travel = local - pointerStart_;
  if (const Transform* view = viewport(); view && c->parent() && c->parent() != view) {
    // Both points are converted before subtracting, so the parent's offset cancels and only
    // rotation and scale affect the travel. Under a parent drawn twice as large, 20 viewport
    // pixels become 10.
    const glm::vec3 a = c->parent()->InverseTransformPoint(view->TransformPoint({pointerStart_, 0.0f}));
    const glm::vec3 b = c->parent()->InverseTransformPoint(view->TransformPoint({local, 0.0f}));
    travel = glm::vec2(b - a);
  }
  glm::vec2 position = contentStart_ + travel;
  // The bounds belong to the content's present place, so the correction is asked for the move from
  // there and not from the drag's start.
  const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition());
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    const glm::vec2 view = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis)
      if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], view[axis]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
  if (!dragging_ || data.pointerId != dragPointer_) return;
  // Cleared before the event, so its listeners find the drag already over.
  dragging_ = false;
  onEndDrag_.Invoke(engine().log());
}

void ScrollRect::OnDisable() {
  // A drag cut off by disabling still raises its end event, pairing each begin with an end.
  if (dragging_) {
    dragging_ = false;
    onEndDrag_.Invoke(engine().log());
  }
  velocity_ = glm::vec2(0.0f);
  // Movement made while disabled must not count as speed in the first frame afterwards.
  hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content();
  if (!c) return;
  const float dt = engine().time().unscaledDeltaTime();
  // The measured speed below divides by this step.
  if (dt <= 0.0f) return;
  const glm::vec2 offset = CalculateOffset({0.0f, 0.0f});
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      // The spring runs with inertia off too, since content past its end must still return.
      if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
        float speed = velocity_[axis];
        const float end = position[axis] + offset[axis];
        position[axis] = SmoothDamp(position[axis], end, speed, elasticity_, dt);
        if (std::abs(speed) < kRestSpeed) speed = 0.0f;
        // The last sub-pixel creep ends at the end itself.
        if (speed == 0.0f && std::abs(end - position[axis]) < kRestDistance) position[axis] = end;
        velocity_[axis] = speed;
      } else if (inertia_) {
        // Raising the rate to the elapsed time makes the decay independent of frame rate: a rate
        // of 0.25 halves the speed in half a second.
        velocity_[axis] *= std::pow(decelerationRate_, dt);
        if (std::abs(velocity_[axis]) < kRestSpeed) velocity_[axis] = 0.0f;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0.0f;
      }
    }
    // Tested after the move, so a fast glide stops at the end within the same frame.
    if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  const glm::vec2 now = c->anchoredPosition();
  if (dragging_ && inertia_ && hasPrevious_) {
    const glm::vec2 measured = (now - previousPosition_) / dt;
    // Blends in a share of the newest speed, about a sixth at 60 frames per second, so one uneven
    // frame does not decide the glide after release.
    velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
  }
  if (dragging_ && !inertia_) velocity_ = glm::vec2(0.0f);
  // Stored every frame, dragging or not, so the next drag's first measurement spans just one
  // frame.
  previousPosition_ = now;
  hasPrevious_ = true;
}

}  // namespace engine::ui
