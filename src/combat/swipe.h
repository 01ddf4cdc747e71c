#pragma once
// Turns the frame's raw pointer input into one-frame gesture flags: a tap, a hold and a swipe in
// one of four directions. It sits on the fighter's root object; the combo controller reads the
// swipe flags from its parents and the tutorial reads them to see a taught swipe. The first touch
// and the primary mouse button are both read, so phones and desktops share the code; pointers
// that went down on a control of the user interface are not theirs to read.

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

class Swipe : public engine::Behaviour {
  ENGINE_COMPONENT(Swipe)

 public:
  static constexpr float kSwipeThresholdPixels = 40.0f;
  static constexpr float kFirstHoldDelay = 0.05f;
  static constexpr float kHoldDelay = 0.1f;

  bool hold = false;
  bool tap = false;
  bool swipeLeft = false;
  bool swipeRight = false;
  bool swipeUp = false;
  bool swipeDown = false;
  bool isDraging = false;
  glm::vec2 startTouch{0.0f};
  glm::vec2 swipeDelta{0.0f};
  float durationBeforeHold = kFirstHoldDelay;

  bool Tap() const { return tap; }
  bool Hold() const { return hold; }
  glm::vec2 SwipeDelta() const { return swipeDelta; }
  bool SwipeLeft() const { return swipeLeft; }
  bool SwipeRight() const { return swipeRight; }
  bool SwipeUp() const { return swipeUp; }
  bool SwipeDown() const { return swipeDown; }

  // Every frame, scaled frame time.
  void Update() override;

 private:
  void Reset();
};
