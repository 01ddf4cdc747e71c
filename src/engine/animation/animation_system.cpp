/*
 * Steps the animators that are active and enabled, in the order they joined. An animator that
 * leaves has its slot emptied rather than erased, so indexes hold while a pass is running and
 * handlers switch animators on or off. The pass closes the gaps once its loop is done.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (auto* system = engine.GetSystem<AnimationSystem>()) return *system;
  return *engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Animate(Engine&, float deltaTime) {
  if (deltaTime <= 0.0f) return;
  // Animators that join during this pass (a copy made by an event) start next frame.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i].get();
    if (animator && animator->isActiveAndEnabled()) animator->Advance(deltaTime);
  }
  if (hasGaps_) {
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
    hasGaps_ = false;
  }
}

void AnimationSystem::Add(Animator* animator) {
  // A second Add of a listed animator changes nothing, so it is not stepped twice in a frame.
  for (const auto& a : animators_)
    if (a.get() == animator) return;
  animators_.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  for (auto& a : animators_)
    if (a.get() == animator) {
      a = nullptr;
      hasGaps_ = true;
    }
}

int AnimationSystem::animatorCount() const {
  return int(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return bool(a); }));
}

}  // namespace engine
