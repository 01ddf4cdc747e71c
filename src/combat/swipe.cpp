/*
 * Follows one press from start to release and raises flags that last a single frame. A press
 * stores its start point and lets the hold countdown run; movement measured from that point
 * becomes a swipe once it is long enough. Release or a recognised swipe ends the drag through
 * Reset.
 */
#include "combat/swipe.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"

void Swipe::Update() {
  engine::Input& input = engine::Input::Of(engine());
  tap = hold = swipeLeft = swipeRight = swipeUp = swipeDown = false;

  // Pointers that went down on a control belong to it: the gesture reads the rest.
  const bool mouseFree = !input.mouseButtonClaimed();
  const engine::Touch* touch = input.FirstFreeTouch();

  if (mouseFree && input.GetMouseButtonDown()) {
    tap = true;
    isDraging = true;
    startTouch = input.mousePosition();
  } else if (mouseFree && input.GetMouseButton() && durationBeforeHold <= 0.0f) {
    hold = true;
  } else if (mouseFree && input.GetMouseButtonUp()) {
    isDraging = false;
    Reset();
  }

  if (touch) {
    if (touch->phase == engine::TouchPhase::Began) {
      isDraging = true;
      tap = true;
      startTouch = touch->position;
    } else if (touch->phase == engine::TouchPhase::Stationary && durationBeforeHold <= 0.0f) {
      hold = true;
    } else if (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled) {
      isDraging = false;
      Reset();
    }
  }

  swipeDelta = glm::vec2(0.0f);
  if (isDraging) {
    // Runs after the hold checks above, so a hold shows at the earliest one frame after the
    // countdown reaches zero.
    durationBeforeHold -= time().deltaTime();
    if (touch)
      swipeDelta = touch->position - startTouch;
    else if (mouseFree && input.GetMouseButton())
      swipeDelta = input.mousePosition() - startTouch;
  }

  // A delta of (30, -30) is about 42 pixels long and passes; the tie between axes counts as
  // vertical, giving swipeDown.
  if (glm::length(swipeDelta) > kSwipeThresholdPixels) {
    const float x = swipeDelta.x, y = swipeDelta.y;
    if (std::abs(x) > std::abs(y)) {
      if (x < 0.0f)
        swipeLeft = true;
      else
        swipeRight = true;
    } else {
      if (y < 0.0f)
        swipeDown = true;
      else
        swipeUp = true;
    }
    // Ending the drag here limits each press to one swipe, and swipeDelta already reads zero when
    // the flag is seen.
    Reset();
  }
}

void Swipe::Reset() {
  durationBeforeHold = kHoldDelay;
  startTouch = glm::vec2(0.0f);
  swipeDelta = glm::vec2(0.0f);
  isDraging = false;
}
