#pragma once
// The fighters' repertoire as key poses and timings per fighting style (light sword, heavy sword,
// katana, daggers): stances, breathing, running, strikes with anticipation, impact, follow-through
// and recovery, and the hurt recoil. The player and enemy controllers turn them into clips.

#include <memory>
#include <string>

#include "content/fighters/fighter_pose.h"
#include "vocabulary/kinds.h"

namespace engine {
class AnimationClip;
}

namespace content::fighters {

using vocabulary::TypeOfWeapon;

// The cut a strike makes, seen from the side.
enum class StrikeKind { Overhead, Rising, Horizontal, Thrust };

// How a strike is played: which cut, by which hand (daggers alternate), how big and whether it
// leaves the ground.
struct StrikeSpec {
  StrikeKind kind = StrikeKind::Overhead;
  bool offHand = false;  // the far hand strikes (daggers)
  bool bothHands = false;  // both daggers at once
  bool jumping = false;
  bool finisher = false;  // slower, wider and heavier
};

// Seconds of the phases of a strike; the clip's length is their sum.
struct StrikeTiming {
  float windup = 0.0f;   // anticipation, ends where the swing starts
  float strike = 0.0f;   // the fast swing, ends on the hit frame
  float follow = 0.0f;   // follow-through
  float recover = 0.0f;  // back to the stance
  float length() const { return windup + strike + follow + recover; }
  float hitTime() const { return windup + strike; }
};

Pose Stance(TypeOfWeapon style);
StrikeTiming PlayerStrikeTiming(TypeOfWeapon style, bool finisher);
// The key poses of a strike at the end of its wind-up, on its hit frame and after its follow-through.
Pose StrikeWindup(TypeOfWeapon style, const StrikeSpec& blow);
Pose StrikeImpact(TypeOfWeapon style, const StrikeSpec& blow);
Pose StrikeFollow(TypeOfWeapon style, const StrikeSpec& blow);

// Clips without events; the controllers add the events their behaviours listen to.
std::shared_ptr<engine::AnimationClip> IdleClip(std::string name, TypeOfWeapon style);
// A running loop with its foot contacts at 0 and half the cycle; `footstep` adds the sound events.
std::shared_ptr<engine::AnimationClip> RunClip(std::string name, TypeOfWeapon style, bool footstep);
inline constexpr float kRunCycle = 0.6f;
std::shared_ptr<engine::AnimationClip> StrikeClip(std::string name, TypeOfWeapon style, const StrikeSpec& blow,
                                                  const StrikeTiming& timing);
// A recoil from a blow and back to the stance.
std::shared_ptr<engine::AnimationClip> HurtClip(std::string name, TypeOfWeapon style, float length);

// "Sword" or "HeavySword": the swing sound of the style.
const char* SwingSound(TypeOfWeapon style);

}  // namespace content::fighters
