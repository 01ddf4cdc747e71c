#pragma once
// A small headless world for tests: a fresh engine with its log captured, a scene built from a
// function, and stepping by frames or seconds at a fixed frame time.

#include <functional>
#include <string>

#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"

namespace engine {

class TestWorld {
 public:
  explicit TestWorld(std::uint64_t seed = 1, float frameTime = HeadlessRunner::kDefaultFrameTime)
      : engine_(seed), runner_(engine_, frameTime) {
    engine_.log().SetEchoToStderr(false);
    engine_.log().StartCapture();
    SetDefaultLog(&engine_.log());
  }
  ~TestWorld() { SetDefaultLog(nullptr); }

  Engine& engine() { return engine_; }
  HeadlessRunner& runner() { return runner_; }
  Log& log() { return engine_.log(); }
  Time& time() { return engine_.time(); }

  // Replaces the scene with one built by the function; its behaviours are created together.
  void Build(const std::function<void(Engine&)>& builder, const std::string& name = "Test") {
    engine_.OpenEmptyScene(name, builder);
  }
  GameObject* Create(std::string name, Transform* parent = nullptr) {
    return engine_.CreateObject(std::move(name), parent);
  }
  void Step(int frames = 1) { runner_.Step(frames); }
  void StepSeconds(double seconds) { runner_.StepSeconds(seconds); }
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    return runner_.StepUntil(condition, maxFrames);
  }

 private:
  Engine engine_;
  HeadlessRunner runner_;
};

}  // namespace engine
