#pragma once
// The player fighter's animation controllers: per weapon type a stance reached from "DefaultState"
// on the type's trigger, breathing idle, run, dash, the type's defence move (block, parry or
// evasion) and the attack steps of its combos, whose clips call the fighter's animation events.
// The fighter template puts one on the rig's "Body"; the weapon templates' combo tables name the
// attack triggers listed by PlayerAttackTriggers.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "vocabulary/animator.h"

namespace content::fighters {

// Names the game code sets and reads on the player's controller.
namespace player_anim = vocabulary::player_anim;

// One attack step the controller can play: its trigger (also its state's name) and where it sits
// in the weapon type's combos.
struct PlayerAttackStep {
  std::string trigger;  // e.g. "LS_Up1"
  std::string swipe;    // "Up", "Down" or "LeftOrRight"
  int comboIndex = 0;
  int attackIndex = 0;
  bool finalAttack = false;
  bool jumping = false;  // the clip calls ApplyAttackJumpForce
  float length = 0.0f;   // seconds of the clip
  float windupTime = 0.0f;  // seconds to the end of the wind-up (the swing and AttackMovement 1)
  float hitTime = 0.0f;     // seconds to ApplyDamage
};

// "LightSword", "HeavySword", "Katana", "Daggers", in that order.
const std::vector<std::string>& PlayerWeaponTypes();

// The attack steps of a weapon type, combo by combo in step order; empty (with a log line) for
// an unknown type.
const std::vector<PlayerAttackStep>& PlayerAttackTriggers(std::string_view weaponType);

// The controller of one weapon type; an unknown type logs one line and gives the light sword's.
std::shared_ptr<const engine::AnimatorController> MakePlayerController(std::string_view weaponType);
// One controller for all four types, for a fighter whose weapon is chosen at run time (the arena
// fighter and the armory character): each type's trigger leads from "DefaultState" to that type's
// states. Releasing the shared block returns through "DefaultState", so the weapon must keep
// setting its type trigger there (it does, every frame).
std::shared_ptr<const engine::AnimatorController> MakePlayerController();

}  // namespace content::fighters
