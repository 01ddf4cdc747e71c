/*
 * Turns a direction into three queued frames of finger input, which Feed releases one per call
 * before each frame.
 */
#include "swipe_script.h"

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"

namespace fightertest {

struct SwipeScript::Impl {
  explicit Impl(engine::Engine& engine) : script(engine::Input::Of(engine)) {}
  engine::ScriptedInput script;
};

SwipeScript::SwipeScript(engine::Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
SwipeScript::~SwipeScript() = default;

void SwipeScript::Queue(glm::vec2 direction) {
  // With a unit direction the finger travels 60 pixels: a right swipe ends at (460, 300).
  const glm::vec2 from{400.0f, 300.0f};
  impl_->script.Press(0, from);
  impl_->script.Drag(0, {from, from + direction * 60.0f}, 1);
  impl_->script.Release(0);
}

void SwipeScript::Feed() { impl_->script.Feed(); }

}  // namespace fightertest
