#pragma once
// Scripted pointer input for tests and the bot: a queue of per-frame platform events fed to
// Input before each frame, so the game sees exactly what a finger or a mouse would produce.
//
//   ScriptedInput script(input);
//   script.Press(0, {100, 100});              // next frame: finger 0 goes down
//   script.Hold(0, 3);                        // three frames without movement
//   script.Drag(0, {{100, 100}, {160, 100}}, 4);  // moves along the path over 4 frames
//   script.Release(0);
//   runner.OnBeforeFrame([&](auto) { script.Feed(); });

#include <deque>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace engine {

class ScriptedInput {
 public:
  explicit ScriptedInput(Input& input) : input_(input) {}

  // Each call appends frames after those already queued. A finger id of kMouse means the mouse.
  static constexpr int kMouse = -1;
  void Press(int finger, glm::vec2 position);
  void Hold(int finger, int frames);
  void Drag(int finger, const std::vector<glm::vec2>& path, int frames);
  void Release(int finger);
  void Cancel(int finger);
  void Key(KeyCode key);
  void Idle(int frames);
  // Several fingers at once: the events of `also` are merged into the frames already queued,
  // starting `fromFrame` frames from the front of the queue.
  void Together(int fromFrame, const std::function<void(ScriptedInput&)>& also);

  // Posts the events of the next queued frame; call once before each frame.
  void Feed();
  bool done() const { return frames_.empty(); }
  int framesQueued() const { return int(frames_.size()); }

 private:
  struct Step {
    enum Kind { Down, Move, Up, CancelTouch, KeyPress } kind;
    int finger;
    glm::vec2 position;
    engine::KeyCode key = engine::KeyCode::Unknown;
  };
  using Frame = std::vector<Step>;
  void Append(Frame frame) { frames_.push_back(std::move(frame)); }
  glm::vec2& Last(int finger);

  Input& input_;
  std::deque<Frame> frames_;
  std::vector<std::pair<int, glm::vec2>> last_;
};

}  // namespace engine
