/*
 * Turns posted touch, mouse and key events into one snapshot per frame. The Post functions only
 * queue events through Push; BeginFrame replays the queue in order onto the fingers, mouse flags
 * and key arrays, then rebuilds touches_ from fingers_. Both lists change only there, so between
 * frames entry i of one matches entry i of the other, which the claim queries rely on.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

Input& Input::Of(Engine& engine) {
  if (Input* input = engine.GetSystem<Input>()) return *input;
  return *engine.AddSystem<Input>();
}

void Input::Push(const Event& event) {
  // An empty std::function throws when called, so it is tested first.
  if (observer_) observer_(event);
  events_.push_back(event);
}

void Input::PostTouchDown(int fingerId, glm::vec2 position) { Push({EventKind::TouchDown, fingerId, position}); }
void Input::PostTouchMove(int fingerId, glm::vec2 position) { Push({EventKind::TouchMove, fingerId, position}); }
void Input::PostTouchUp(int fingerId, glm::vec2 position) { Push({EventKind::TouchUp, fingerId, position}); }
void Input::PostTouchCancel(int fingerId) { Push({EventKind::TouchCancel, fingerId}); }
void Input::PostCancelAllTouches() { Push({EventKind::CancelAll}); }
void Input::PostMouseMove(glm::vec2 position) { Push({EventKind::MouseMove, 0, position}); }
void Input::PostMouseButton(bool down, glm::vec2 position) {
  Event e{EventKind::MouseButton, 0, position};
  e.down = down;
  Push(e);
}
void Input::PostKeyDown(KeyCode key) {
  Event e{EventKind::KeyDown};
  e.key = key;
  Push(e);
}
void Input::PostKeyUp(KeyCode key) {
  Event e{EventKind::KeyUp};
  e.key = key;
  Push(e);
}

// Both events land in the same frame, so Escape reads as gone down but not as held. If Escape was
// already held, this raises no new press and lets it go.
void Input::PostBack() {
  PostKeyDown(KeyCode::Escape);
  PostKeyUp(KeyCode::Escape);
}

bool Input::anyKeyDown() const {
  return std::any_of(std::begin(keysDown_), std::end(keysDown_), [](bool b) { return b; });
}

// The claim sits on the finger, not on the rebuilt touch, so it lasts across frames until the
// finger is erased.
void Input::ClaimTouch(int fingerId) {
  for (Finger& f : fingers_)
    if (f.fingerId == fingerId && !f.reportedEnd) f.claimed = true;
}

bool Input::IsTouchClaimed(int fingerId) const {
  for (size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].fingerId == fingerId) return fingers_[i].claimed;
  return false;
}

const Touch* Input::FirstFreeTouch() const {
  // touches_ is built from fingers_ in the same order.
  for (size_t i = 0; i < touches_.size(); ++i)
    if (!fingers_[i].claimed) return &touches_[i];
  return nullptr;
}

void Input::BeginFrame(Engine&) {
  // Fingers that ended or were cancelled last frame are gone now.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.reportedEnd; }),
                 fingers_.end());
  // Must run before the events are applied: deltas are measured from where the finger stood at the
  // end of the last frame.
  for (Finger& f : fingers_) {
    f.lastFramePosition = f.position;
    f.beganThisFrame = f.movedThisFrame = false;
  }
  // Only the edges are reset; keysHeld_ stays set until a KeyUp arrives.
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  mouseDown_ = mouseUp_ = false;
  // A claimed press lasts to the frame its button went up.
  if (!mouseHeld_) mouseClaimed_ = false;

  // Skips finished fingers, so an id can be reused at once: up 3 then down 3 in one batch leaves
  // two entries, the first Ended and the second Began.
  auto find = [&](int id) -> Finger* {
    for (Finger& f : fingers_)
      if (f.fingerId == id && !f.ended && !f.canceled) return &f;
    return nullptr;
  };
  for (const Event& e : events_) {
    switch (e.kind) {
      case EventKind::TouchDown:
        if (!find(e.fingerId)) fingers_.push_back({e.fingerId, e.position, e.position, true});
        break;
      case EventKind::TouchMove:
        if (Finger* f = find(e.fingerId)) {
          // Compared before the position is overwritten, and accumulated: a finger that moves away
          // and back within a frame is Moved with a zero delta.
          f->movedThisFrame |= f->position != e.position;
          f->position = e.position;
        }
        break;
      case EventKind::TouchUp:
        if (Finger* f = find(e.fingerId)) {
          f->position = e.position;
          f->ended = true;
        }
        break;
      case EventKind::TouchCancel:
        if (Finger* f = find(e.fingerId)) f->canceled = true;
        break;
      case EventKind::CancelAll:
        // A finger already lifted keeps its Ended phase.
        for (Finger& f : fingers_)
          if (!f.ended) f.canceled = true;
        break;
      case EventKind::MouseMove: mousePosition_ = e.position; break;
      case EventKind::MouseButton:
        mousePosition_ = e.position;
        // Repeated downs are ignored; a down and up in one batch set both edge flags and leave the
        // button not held.
        if (e.down && !mouseHeld_) {
          mouseHeld_ = true;
          mouseDown_ = true;
        } else if (!e.down && mouseHeld_) {
          mouseHeld_ = false;
          mouseUp_ = true;
        }
        break;
      case EventKind::KeyDown:
        // Tested before the held flag is set, so a repeated KeyDown of a held key is no new press.
        if (!keysHeld_[size_t(e.key)]) keysDown_[size_t(e.key)] = true;
        keysHeld_[size_t(e.key)] = true;
        break;
      case EventKind::KeyUp: keysHeld_[size_t(e.key)] = false; break;
    }
  }
  events_.clear();

  touches_.clear();
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.fingerId;
    t.position = f.position;
    t.deltaPosition = f.position - f.lastFramePosition;
    // A finger that went down and up within one frame reports its start first and its end in
    // the following frame, so no press is lost.
    if (f.beganThisFrame) {
      t.phase = TouchPhase::Began;
    } else if (f.canceled) {
      t.phase = TouchPhase::Canceled;
      f.reportedEnd = true;
    } else if (f.ended) {
      t.phase = TouchPhase::Ended;
      f.reportedEnd = true;
    } else {
      t.phase = f.movedThisFrame ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    touches_.push_back(t);
  }
}

}  // namespace engine
