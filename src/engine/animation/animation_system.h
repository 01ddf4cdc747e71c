#pragma once
// Advances every active Animator once per frame, at the animation stage (after routines and
// scheduled operations, before the after-frame updates), by the scaled frame time. Animators
// join when they become active and enabled, in that order, and leave when switched off.
// Shells add it with AnimationSystem::Of(engine) at start; the first Animator that wakes adds it
// otherwise.

#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  // The engine's animation system, added if it has none yet.
  static AnimationSystem& Of(Engine& engine);

  void Animate(Engine& engine, float deltaTime) override;

  void Add(Animator* animator);
  void Remove(Animator* animator);
  int animatorCount() const;

 private:
  std::vector<Ref<Animator>> animators_;
  bool hasGaps_ = false;
};

}  // namespace engine
