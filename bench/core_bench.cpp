// The scene runtime's own costs: one frame of a scene with 1,000 behaviours, one copy of a
// 25-object template carrying 40 components, and the transforms of a crowd of jointed fighters.

#include <vector>

#include <benchmark/benchmark.h>

#include "goals.h"

#include "engine/core/engine.h"

namespace {

class Mover : public engine::Behaviour {
  ENGINE_COMPONENT(Mover)
 public:
  float speed = 1.0f;
  engine::Ref<engine::GameObject> target;
  void Update() override { transform()->Translate({speed * time().deltaTime(), 0, 0}); }
  void FixedUpdate() override { speed = -speed; }
};

class Holder : public engine::Behaviour {
  ENGINE_COMPONENT(Holder)
 public:
  engine::Ref<engine::GameObject> part;
  engine::Ref<Holder> neighbour;
  int value = 3;
};

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  engine::Engine e;
  e.log().SetEchoToStderr(false);
  e.OpenEmptyScene("Bench", [](engine::Engine& en) {
    for (int i = 0; i < 100; ++i) {
      engine::GameObject* root = en.CreateObject("Root");
      for (int j = 0; j < 10; ++j) {
        engine::GameObject* child = en.CreateObject("Part", j == 0 ? root->transform() : nullptr);
        child->AddComponent<Mover>()->target = root;
      }
    }
  });
  e.RunFrame(1.0f / 60.0f);
  for (auto _ : state) e.RunFrame(1.0f / 60.0f);
  bench::TimeGoal(state, 50);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_Copy25ObjectsWith40Components(benchmark::State& state) {
  engine::Engine e;
  e.log().SetEchoToStderr(false);
  engine::GameObject* root = e.CreateTemplate("Fighter");
  std::vector<engine::GameObject*> parts{root};
  for (int i = 1; i < 25; ++i) parts.push_back(e.CreateObject("Bone", parts[size_t(i - 1) / 2]->transform()));
  // 25 transforms plus 15 behaviours with handles into and out of the tree.
  for (int i = 0; i < 15; ++i) {
    auto* h = parts[size_t(i)]->AddComponent<Holder>();
    h->part = parts[size_t(24 - i)];
    if (i > 0) h->neighbour = parts[size_t(i - 1)]->GetComponent<Holder>();
  }
  for (auto _ : state) {
    engine::GameObject* copy = e.Instantiate(root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    e.Destroy(copy);
    e.RunFrame(1.0f / 60.0f);
    state.ResumeTiming();
  }
  bench::TimeGoal(state, 25);
}
BENCHMARK(BM_Copy25ObjectsWith40Components)->Unit(benchmark::kMicrosecond);

// A frame's transform work for 300 fighters of 26 parts each (a root, a body, four limbs of six
// parts down to the hand): physics writes every root back, the animation turns every joint, then
// every world matrix is read, as the draw does.
void BM_CrowdTransforms(benchmark::State& state) {
  engine::Engine e;
  e.log().SetEchoToStderr(false);
  std::vector<engine::Transform*> roots, joints;
  e.OpenEmptyScene("Bench", [&](engine::Engine& en) {
    for (int i = 0; i < int(state.range(0)); ++i) {
      engine::Transform* root = en.CreateObject("Fighter")->transform();
      root->position({float(i % 30), float(i / 30), 0.0f});
      engine::Transform* body = en.CreateObject("Body", root)->transform();
      roots.push_back(root);
      joints.push_back(body);
      for (int limb = 0; limb < 4; ++limb) {
        engine::Transform* parent = body;
        for (int part = 0; part < 6; ++part) {
          parent = en.CreateObject("Part", parent)->transform();
          parent->localPosition({0.0f, -0.2f, 0.0f});
          joints.push_back(parent);
        }
      }
    }
  });
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 1.0f;
    for (size_t i = 0; i < roots.size(); ++i) {
      const glm::vec3 p = roots[i]->position();
      roots[i]->SetWorldPoseFromPhysics({p.x + 0.01f, p.y, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    for (engine::Transform* joint : joints) joint->localEulerAngles({0.0f, 0.0f, angle});
    float sum = 0.0f;
    for (engine::Transform* joint : joints) sum += joint->localToWorldMatrix()[3].x;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["transforms"] = double(roots.size() + joints.size());
}
BENCHMARK(BM_CrowdTransforms)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
