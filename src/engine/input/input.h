#pragma once
// The frame's pointer and keyboard snapshot. Shells (and the scripted source of tests and the
// bot) post platform events as they come; at the start of each frame they become the snapshot
// that behaviours read: touches with their phase, exactly as a touch screen reports them, the
// primary mouse button and the keys that went down. Positions are in pixels, y growing upward.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Fingers from this id up are drawn by the game itself (the attack keys' swipes), never by a
  // hand on the screen.
  static constexpr int kFirstDrawnFinger = 7000;
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys the game and its shells use; shells map their platform's codes onto these. Replays keep
// them by number: a new key goes at the end, before Count.
enum class KeyCode {
  Unknown, A, D, S, W, I, J, K, L, P, Space, LeftShift, RightShift, Left, Right, Up, Down,
  Escape, Return, F11, Alt, Tab, Count
};

class Input : public EngineSystem {
 public:
  enum class EventKind { TouchDown, TouchMove, TouchUp, TouchCancel, CancelAll, MouseMove, MouseButton, KeyDown, KeyUp };
  // One platform event as it was posted.
  struct Event {
    EventKind kind;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    bool down = false;
    KeyCode key = KeyCode::Unknown;
  };
  // Sees every event as it is posted, before it takes effect (the match recorder); one at a time,
  // empty to stop.
  void Observe(std::function<void(const Event&)> observer) { observer_ = std::move(observer); }

  // The engine's input, added on first use.
  static Input& Of(Engine& engine);

  // Platform events, in the order they happened; they take effect at the next frame's start.
  void PostTouchDown(int fingerId, glm::vec2 position);
  void PostTouchMove(int fingerId, glm::vec2 position);
  void PostTouchUp(int fingerId, glm::vec2 position);
  // The system took the finger away (focus lost, a call): the touch ends as cancelled.
  void PostTouchCancel(int fingerId);
  void PostCancelAllTouches();
  void PostMouseMove(glm::vec2 position);
  void PostMouseButton(bool down, glm::vec2 position);
  void PostKeyDown(KeyCode key);
  void PostKeyUp(KeyCode key);
  // The system's back (a browser's back gesture, a phone's back button): one press of Escape,
  // the key every screen's way back listens to.
  void PostBack();

  // The snapshot of this frame.
  int touchCount() const { return int(touches_.size()); }
  // Touches in the order their fingers went down.
  const Touch& GetTouch(int index) const { return touches_[size_t(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetMouseButtonDown() const { return mouseDown_; }
  bool GetMouseButton() const { return mouseHeld_; }
  bool GetMouseButtonUp() const { return mouseUp_; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  bool GetKeyDown(KeyCode key) const { return keysDown_[size_t(key)]; }
  bool GetKey(KeyCode key) const { return keysHeld_[size_t(key)]; }
  bool anyKeyDown() const;
  // The back action went down this frame: Escape (which a controller's B and the system's back
  // also press).
  bool GetBackDown() const { return GetKeyDown(KeyCode::Escape); }

  // Pointers that began on a control of the user interface belong to it until they end; the event
  // system claims them as it delivers them, and the game's gesture code reads only the others.
  void ClaimTouch(int fingerId);
  void ClaimMouseButton() { mouseClaimed_ = true; }
  bool IsTouchClaimed(int fingerId) const;
  // The earliest touch on the screen that no control holds, or null.
  const Touch* FirstFreeTouch() const;
  // The mouse button's press (from its going down to its going up) belongs to a control.
  bool mouseButtonClaimed() const { return mouseClaimed_; }

  void BeginFrame(Engine& engine) override;

 private:
  void Push(const Event& event);

  struct Finger {
    int fingerId;
    glm::vec2 position;
    glm::vec2 lastFramePosition;
    bool beganThisFrame = false;
    bool movedThisFrame = false;
    bool ended = false;
    bool canceled = false;
    bool reportedEnd = false;
    bool claimed = false;
  };

  std::vector<Event> events_;
  std::function<void(const Event&)> observer_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  bool mouseDown_ = false, mouseHeld_ = false, mouseUp_ = false;
  bool mouseWentDownThisFrame_ = false, mouseWentUpThisFrame_ = false;
  bool mouseClaimed_ = false;
  glm::vec2 mousePosition_{0.0f};
  bool keysDown_[size_t(KeyCode::Count)] = {};
  bool keysHeld_[size_t(KeyCode::Count)] = {};
};

}  // namespace engine
