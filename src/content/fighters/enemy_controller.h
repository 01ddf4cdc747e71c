#pragma once
// The enemy fighters' animation controller, one for all three kinds: the kind's trigger (or its
// animation-set bool) leads from "DefaultState" into that kind's idle, run, attack and hurt states.
// The attack opens the parry window (setParry) at the start of a plain wind-up and strikes
// (ApplyDamage) after it. The enemy template builder puts it on the rig's "Body".

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "vocabulary/animator.h"

namespace content::fighters {

namespace enemy_anim = vocabulary::enemy_anim;
// Seconds from the opening of the parry window to the blow.
inline constexpr float kParryWindow = 0.4f;

// One kind's names: its trigger, its bool and the prefix of its states ("LightSwordsman.Idle").
struct EnemyAnimationSet {
  std::string trigger;
  std::string animationsBool;
  float attackLength = 0.0f;
  float parryTime = 0.0f;  // seconds into the attack clip of setParry
  float swingTime = 0.0f;  // seconds into the attack clip where the wind-up ends and the swing starts
  float hitTime = 0.0f;    // seconds into the attack clip of ApplyDamage
};

// Light swordsman, heavy swordsman, dagger fighter, in that order.
const std::vector<EnemyAnimationSet>& EnemyAnimationSets();

std::shared_ptr<const engine::AnimatorController> MakeEnemyController();

}  // namespace content::fighters
