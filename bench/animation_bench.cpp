// 100 fighters of 16 bones each, every bone turned by a looping walk clip, advanced one frame.
// Goal: at most 0.3 ms per frame for the whole crowd.

#include <benchmark/benchmark.h>

#include "goals.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace {

// Times the same crowd in two ways: the animation system's pass alone, then a whole engine frame.
// Each benchmark builds its own crowd, in which every fighter has its own bone objects and
// animator but is given the same controller. The bone paths tie the two halves together: the clips
// are keyed by them and the scene's objects are built from them, so both sides must keep using the
// one list.
constexpr int kFigures = 100;
constexpr float kFrame = 1.0f / 60.0f;

// Bone paths of a side-view fighter, parents before children.
const std::vector<std::string>& BonePaths() {
  static const std::vector<std::string> paths = {
      "Hips",
      "Hips/Torso",
      "Hips/Torso/Head",
      "Hips/Torso/ArmR",
      "Hips/Torso/ArmR/ForearmR",
      "Hips/Torso/ArmR/ForearmR/HandR",
      "Hips/Torso/ArmL",
      "Hips/Torso/ArmL/ForearmL",
      "Hips/Torso/ArmL/ForearmL/HandL",
      "Hips/LegR",
      "Hips/LegR/ShinR",
      "Hips/LegR/ShinR/FootR",
      "Hips/LegL",
      "Hips/LegL/ShinL",
      "Hips/LegL/ShinL/FootL",
      "Hips/Torso/Neck",
  };
  return paths;
}

std::shared_ptr<const engine::AnimatorController> MakeController() {
  auto walk = std::make_shared<engine::AnimationClip>("walk", true);
  auto idle = std::make_shared<engine::AnimationClip>("idle", true);
  float phase = 0.0f;
  for (const std::string& path : BonePaths()) {
    // The phase grows by 7 a bone, so no two bones share a curve: ArmR, the fourth, starts at 21
    // and goes through 51, 11 and -9 back to 21. First and last keys are equal, so the loop closes
    // without a jump.
    walk->Rotation(path, {{0.0f, phase}, {0.2f, phase + 30}, {0.4f, phase - 10}, {0.6f, phase - 30}, {0.8f, phase}});
    idle->Rotation(path, {{0.0f, phase}, {1.0f, phase + 4}, {2.0f, phase}});
    phase += 7.0f;
  }
  walk->Position("Hips", {{0.0f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.05f}, {0.8f, 0.0f, 0.0f}});
  walk->Event(0.1f, "Footstep");
  walk->Event(0.5f, "Footstep");
  auto controller = std::make_shared<engine::AnimatorController>("Fighter");
  controller->AddBool("Running");
  controller->AddTrigger("Attack");
  controller->AddState(0, {"Idle", "Idle", idle});
  controller->AddState(0, {"Run", "Running", walk});
  controller->AddTransition(0, "Idle", {"Run", {engine::AnimatorCondition::IsTrue("Running")}, {}, 0.1f});
  controller->AddTransition(0, "Run", {"Idle", {engine::AnimatorCondition::IsFalse("Running")}, {}, 0.1f});
  return controller;
}

struct Crowd {
  Crowd() {
    engine.log().SetEchoToStderr(false);
    auto controller = MakeController();
    engine.OpenEmptyScene("Bench", [&](engine::Engine& e) {
      for (int i = 0; i < kFigures; ++i) {
        engine::GameObject* root = e.CreateObject("Fighter");
        for (const std::string& path : BonePaths()) {
          // "Hips/Torso/Head" splits into the parent "Hips/Torso" and the name "Head"; "Hips" has
          // no slash and hangs from the root. The parent is found only because an earlier pass of
          // this loop created it.
          const size_t slash = path.rfind('/');
          engine::Transform* parent =
              slash == std::string::npos ? root->transform() : root->transform()->Find(path.substr(0, slash));
          e.CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
        }
        auto* animator = root->AddComponent<engine::Animator>(controller);
        // Meets the condition for leaving Idle; nothing here clears it, so the fighters stay in
        // Run.
        animator->SetBool("Running", true);
      }
    });
    system = &engine::AnimationSystem::Of(engine);
  }
  engine::Engine engine;
  engine::AnimationSystem* system = nullptr;
};

void BM_Animate100Figures(benchmark::State& state) {
  Crowd crowd;
  engine::Transform* arm = crowd.engine.Find("Fighter")->transform()->Find("Hips/Torso/ArmR");
  const float before = arm->localEulerAngles().z;
  // One untimed frame must turn the arm, or the benchmark would time a crowd standing still; on an
  // error the loop below runs no iterations.
  crowd.engine.RunFrame(kFrame);
  if (arm->localEulerAngles().z == before) state.SkipWithError("the figures are not animated");
  for (auto _ : state) crowd.system->Animate(crowd.engine, kFrame);
  state.SetItemsProcessed(state.iterations() * kFigures);
  // In microseconds, the unit registered below.
  bench::TimeGoal(state, 300);
}
BENCHMARK(BM_Animate100Figures)->Unit(benchmark::kMicrosecond);

void BM_Frame100Figures(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) crowd.engine.RunFrame(kFrame);
  state.SetItemsProcessed(state.iterations() * kFigures);
}
BENCHMARK(BM_Frame100Figures)->Unit(benchmark::kMicrosecond);

}  // namespace
