#pragma once
// Scripted swipes of the first finger for the fighter tests: each frame of a swipe through the
// same input snapshot a finger would make.

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class Engine;
}

namespace fightertest {

class SwipeScript {
 public:
  explicit SwipeScript(engine::Engine& engine);
  ~SwipeScript();
  // Down, across 60 pixels in one frame, up: the swipe flag is up in the second of three frames.
  void Queue(glm::vec2 direction);
  // Posts the next queued frame's events; called before every frame.
  void Feed();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fightertest
