// 2D physics costs in an arena crowded far beyond a real wave: one physics step with 200
// dynamic fighters on a ground (walking, so none of them sleeps), and 1,000 hit-box overlap
// queries over them. The step should stay under 0.5 ms.

#include <vector>

#include <benchmark/benchmark.h>

#include "goals.h"

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr int kBodies = 200;
constexpr int kColumns = 40;
constexpr float kStep = 0.02f;

struct Arena {
  engine::Engine engine;
  std::vector<engine::Rigidbody2D*> bodies;

  Arena() {
    engine.log().SetEchoToStderr(false);
    engine.OpenEmptyScene("Bench", [this](engine::Engine& e) {
      engine::GameObject* ground = e.CreateObject("Ground");
      ground->transform()->position({0.0f, -0.5f, 0.0f});
      ground->AddComponent<engine::BoxCollider2D>()->size({100.0f, 1.0f});
      for (int i = 0; i < kBodies; ++i) {
        engine::GameObject* o = e.CreateObject("Enemy");
        o->layer(9);
        o->transform()->position({float(i % kColumns) * 1.0f - 20.0f, 0.5f + float(i / kColumns) * 1.0f, 0.0f});
        o->AddComponent<engine::BoxCollider2D>()->size({0.8f, 0.9f});
        auto* rb = o->AddComponent<engine::Rigidbody2D>();
        rb->mass(70.0f);
        rb->freezeRotation(true);
        bodies.push_back(rb);
      }
    });
    // Settle the piles first.
    for (int i = 0; i < 100; ++i) Step(i);
  }

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(engine); }

  // What the enemies' code does every step: rewrite the horizontal velocity.
  void Step(int frame) {
    const float speed = (frame / 50) % 2 == 0 ? 1.5f : -1.5f;
    for (engine::Rigidbody2D* rb : bodies) rb->velocity({speed, rb->velocity().y});
    physics().StepPhysics(engine, kStep);
  }
};

void BM_PhysicsStep200Bodies(benchmark::State& state) {
  Arena arena;
  int frame = 0;
  for (auto _ : state) arena.Step(frame++);
  state.counters["contacts"] = float(arena.physics().contactCount());
  bench::TimeGoal(state, 500);
}
BENCHMARK(BM_PhysicsStep200Bodies)->Unit(benchmark::kMicrosecond);

void BM_1000BoxOverlapQueries(benchmark::State& state) {
  Arena arena;
  std::size_t found = 0;
  for (auto _ : state) {
    for (int q = 0; q < 1000; ++q) {
      const glm::vec2 centre{float(q % 50) * 0.8f - 20.0f, float(q % 7) * 0.7f};
      found += arena.physics().OverlapBoxAll(centre, {1.2f, 1.0f}, 0.0f, engine::LayerBit(9)).size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.counters["hitsPerQuery"] = float(found) / float(state.iterations() * 1000);
}
BENCHMARK(BM_1000BoxOverlapQueries)->Unit(benchmark::kMicrosecond);

}  // namespace
