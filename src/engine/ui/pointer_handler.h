#pragma once
// What widgets receive from the event system. A component that takes pointers derives from
// PointerHandler besides Component and says which events it handles. Each kind of event goes to
// the nearest object at or above the widget under the pointer that has a handler of that kind,
// and there to every such handler, in component order (a button with press bindings beside it).

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// The mouse's pointer id; touches use their finger ids.
inline constexpr int kMousePointer = -1;

struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, y up
  glm::vec2 delta{0.0f};          // since the last event of this pointer
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  Ref<GameObject> pressed;        // the widget hit when the pointer went down
  Ref<GameObject> current;        // the widget under the pointer now
  bool dragging = false;
  bool slidIn = false;            // this press came from a held pointer sliding onto the widget
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;

  virtual bool HandlesPress() const { return false; }  // down and up
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }   // begin, drag, end
  // A pointer held on such a widget that slides onto another such widget presses that one (a
  // thumb rolling from one walk button to the other).
  virtual bool FollowsSlidingPointer() const { return false; }

  virtual void OnPointerDown(const PointerEventData&) {}
  // To the handler that took the press, wherever the pointer is now.
  virtual void OnPointerUp(const PointerEventData&) {}
  // Released over the same handler it was pressed on.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui
