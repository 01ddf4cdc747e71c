/*
 * Plays the same scripted game several times and compares text snapshots of it, to show that a run
 * depends on its seed alone. The wandering behaviours mix random draws, named repeating calls,
 * coroutines, spawning and delayed destruction, so a change in the order of any of these shifts
 * later draws and shows up in the positions.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/backends/headless/test_world.h"

using engine::GameObject;
using engine::Ref;
using engine::TestWorld;

namespace {

// Wanders at random, spawns and destroys copies, and schedules work: enough moving parts that an
// order leaking from addresses or hash tables would show as a difference between two runs.
class Wanderer : public engine::Behaviour {
  ENGINE_COMPONENT(Wanderer)
 public:
  Ref<GameObject> seed;
  float speed = 1.0f;
  int spawned = 0;
  void Start() override {
    speed = random().Range(0.5f, 2.0f);
    // Turn is looked up by name, so the class must be registered with the engine before Start
    // runs.
    InvokeRepeating("Turn", 0.1f, 0.37f);
    StartCoroutine(Breed());
  }
  void Update() override { transform()->Translate({speed * time().deltaTime(), 0, 0}); }
  void Turn() { speed = -speed * random().Range(0.8f, 1.2f); }
  engine::Routine Breed() {
    while (true) {
      co_await engine::WaitForSeconds(random().Range(0.2f, 0.6f));
      // The template's own seed is left empty, so copies wander but do not breed, and each
      // original stops after three. The loop goes on waiting even then, and keeps drawing random
      // numbers.
      if (!seed || spawned >= 3) continue;
      GameObject* child = engine().Instantiate(seed.get(), transform()->position(), glm::quat(1, 0, 0, 0));
      ++spawned;
      engine().Destroy(child, random().Range(0.5f, 1.5f));
    }
  }
};

}  // namespace

ENGINE_OPERATIONS(Wanderer) { ops.Add("Turn", &Wanderer::Turn); }

namespace {
std::string RunScripted(std::uint64_t seed) {
  TestWorld world(seed);
  world.engine().operations().Register<Wanderer>();
  GameObject* seedTemplate = world.engine().CreateTemplate("Wanderer");
  seedTemplate->AddComponent<Wanderer>();
  world.Build([&](engine::Engine& e) {
    for (int i = 0; i < 5; ++i) e.CreateObject("W" + std::to_string(i))->AddComponent<Wanderer>()->seed = seedTemplate;
  });
  std::ostringstream state;
  for (int frame = 0; frame < 600; ++frame) {
    world.Step();
    if (frame % 60 == 0) {
      // Objects are written in the scene's own order, so a difference in order shows even where
      // the positions agree.
      for (const auto& o : world.engine().activeScene().objects())
        state << o->name() << ":" << o->transform()->position().x << ";";
      state << "\n";
    }
  }
  return state.str();
}
}  // namespace

TEST(Determinism, SameSeedSameInputSameGame) {
  const std::string first = RunScripted(7);
  EXPECT_EQ(first, RunScripted(7));
  // Without this check, a game that ignored its seed would pass as well.
  EXPECT_NE(first, RunScripted(8));
}
