#pragma once
// The headless test world for the game's classes: every game class offers its operations by name,
// and the game's class-wide state (handles, gold, coin-drop count, sign-in flag, saved record)
// starts as a fresh run has it and is cleared again afterwards, so no test sees another's.

#include <cstdint>

#include "engine/backends/headless/test_world.h"
#include "game_classes.h"

class GameWorld : public engine::TestWorld {
 public:
  explicit GameWorld(std::uint64_t seed = 1, float frameTime = engine::HeadlessRunner::kDefaultFrameTime)
      : engine::TestWorld(seed, frameTime) {
    ResetGameClassState();
    RegisterGameClasses(engine());
  }
  ~GameWorld() { ResetGameClassState(); }
};
