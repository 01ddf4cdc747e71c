/*
 * Builds a queue of frames, each a list of steps, from which Feed posts the front one to Input.
 * The gesture calls append frames and keep each finger's latest position in last_, so Release and
 * Cancel need none passed in. Together records into a second script and merges its frames into
 * this queue.
 */
#include "engine/input/scripted_input.h"

namespace engine {

// A finger not seen before starts at (0, 0). The reference holds only until another finger is
// added, which may move the vector's storage.
glm::vec2& ScriptedInput::Last(int finger) {
  for (auto& [id, pos] : last_)
    if (id == finger) return pos;
  last_.emplace_back(finger, glm::vec2(0.0f));
  return last_.back().second;
}

void ScriptedInput::Press(int finger, glm::vec2 position) {
  Last(finger) = position;
  Append({{Step::Down, finger, position}});
}

void ScriptedInput::Hold(int finger, int frames) {
  (void)finger;
  // Feed posts nothing for an empty frame, so a finger already down stays down and still.
  for (int i = 0; i < frames; ++i) Append({});
}

void ScriptedInput::Drag(int finger, const std::vector<glm::vec2>& path, int frames) {
  if (path.empty() || frames <= 0) return;
  // Even steps along the polyline's length.
  std::vector<float> lengths{0.0f};
  // Running totals: the path (0,0), (100,0), (100,50) gives 0, 100, 150, and over 3 frames the
  // points sent are (50,0), (100,0) and (100,50).
  for (size_t i = 1; i < path.size(); ++i) lengths.push_back(lengths.back() + glm::length(path[i] - path[i - 1]));
  const float total = lengths.back();
  for (int f = 1; f <= frames; ++f) {
    const float at = total * float(f) / float(frames);
    // Stands when no segment matches, as with a path of a single point.
    glm::vec2 p = path.back();
    for (size_t i = 1; i < path.size(); ++i) {
      if (at <= lengths[i]) {
        const float span = lengths[i] - lengths[i - 1];
        // Two equal neighbouring points make a zero span, which must not be divided by.
        const float t = span > 0.0f ? (at - lengths[i - 1]) / span : 1.0f;
        p = glm::mix(path[i - 1], path[i], t);
        break;
      }
    }
    Last(finger) = p;
    Append({{Step::Move, finger, p}});
  }
}

void ScriptedInput::Release(int finger) { Append({{Step::Up, finger, Last(finger)}}); }

void ScriptedInput::Cancel(int finger) { Append({{Step::CancelTouch, finger, Last(finger)}}); }

void ScriptedInput::Key(engine::KeyCode key) {
  Step s{Step::KeyPress, 0, {}};
  s.key = key;
  Append({s});
}

void ScriptedInput::Idle(int frames) {
  for (int i = 0; i < frames; ++i) Append({});
}

void ScriptedInput::Together(int fromFrame, const std::function<void(ScriptedInput&)>& also) {
  ScriptedInput other(input_);
  // Lets the callback release or cancel a finger pressed in this script at its last position; the
  // loop at the end copies the positions back.
  other.last_ = last_;
  also(other);
  size_t at = size_t(std::max(0, fromFrame));
  for (auto& frame : other.frames_) {
    while (frames_.size() <= at) frames_.push_back({});
    frames_[at].insert(frames_[at].end(), frame.begin(), frame.end());
    ++at;
  }
  for (auto& [id, pos] : other.last_) Last(id) = pos;
}

void ScriptedInput::Feed() {
  if (frames_.empty()) return;
  Frame frame = std::move(frames_.front());
  frames_.pop_front();
  for (const Step& s : frame) {
    const bool mouse = s.finger == kMouse;
    switch (s.kind) {
      case Step::Down:
        if (mouse)
          input_.PostMouseButton(true, s.position);
        else
          input_.PostTouchDown(s.finger, s.position);
        break;
      case Step::Move:
        if (mouse)
          input_.PostMouseMove(s.position);
        else
          input_.PostTouchMove(s.finger, s.position);
        break;
      case Step::Up:
        if (mouse)
          input_.PostMouseButton(false, s.position);
        else
          input_.PostTouchUp(s.finger, s.position);
        break;
      case Step::CancelTouch:
        if (!mouse) input_.PostTouchCancel(s.finger);
        break;
      case Step::KeyPress:
        input_.PostKeyDown(s.key);
        input_.PostKeyUp(s.key);
        break;
    }
  }
}

}  // namespace engine
