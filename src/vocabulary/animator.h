#pragma once
// The names the game's code sets and reads on the fighters' animation controllers (parameters,
// state names and tags) and the animation events their clips call, with the arguments those
// events take. The content builds the controllers and clips from the same names.

namespace vocabulary {

// The player fighter's controller.
namespace player_anim {
inline constexpr const char* kDefaultState = "DefaultState";
// State tags.
inline constexpr const char* kIdleTag = "Idle";
inline constexpr const char* kRunTag = "Run";
inline constexpr const char* kAttackTag = "Attack";
inline constexpr const char* kDashTag = "Dash";
inline constexpr const char* kBlockTag = "Block";
inline constexpr const char* kParryTag = "Parry";
inline constexpr const char* kEvasionTag = "Evasion";
// Parameters (besides the weapon-type triggers, named by WeaponTypeName, and the attack triggers
// of the combo tables).
inline constexpr const char* kRunningState = "RunningState";  // int: 1 walking, 0 standing
inline constexpr const char* kBlockState = "BlockState";      // int: 1 holding the block
inline constexpr const char* kDashing = "Dashing";
inline constexpr const char* kEvasion = "Evasion";
inline constexpr const char* kParry = "Parry";
inline constexpr const char* kBreakCombo = "BreakCombo";
inline constexpr const char* kBlockStateHurting = "BlockStateHurting";
// State names of a one-type controller. The all-types controller prefixes them with "<Type>.",
// except the block states, which the light and heavy sword share there under these names.
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kDash = "Dash";
inline constexpr const char* kBlock = "Player_block";
inline constexpr const char* kBlockHurting = "Player_block_hurting";
inline constexpr const char* kParryState = "Parry";
inline constexpr const char* kEvasionState = "Evasion";
}  // namespace player_anim

// The enemies' controller, one for all three kinds.
namespace enemy_anim {
inline constexpr const char* kDefaultState = "DefaultState";
// A kind's trigger (also the prefix of its states, "LightSwordsman.Idle") and its animation-set bool.
inline constexpr const char* kLightSwordsman = "LightSwordsman";
inline constexpr const char* kHeavySwordsman = "HeavySwordsman";
inline constexpr const char* kDaggersEnemy = "DaggersEnemy";
inline constexpr const char* kLightSwordAnimations = "LightSwordAnimations";
inline constexpr const char* kHeavySwordAnimations = "HeavySwordAnimations";
inline constexpr const char* kDaggersEnemyAnimations = "DaggersEnemyAnimations";
// Each a trigger and a state tag.
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kRunning = "Running";
inline constexpr const char* kAttack = "Attack";
inline constexpr const char* kHurt = "Hurt";
}  // namespace enemy_anim

// The kill score label's controller.
namespace score_anim {
inline constexpr const char* kChangeScore = "ChangeScore";
}  // namespace score_anim

// Operations the clips call as animation events, on the behaviours of the animated object.
namespace anim_events {
inline constexpr const char* kAnimIsStarted = "AnimIsStarted";
inline constexpr const char* kAnimIsFinished = "AnimIsFinished";
inline constexpr const char* kAttackMovement = "AttackMovement";  // int: 1 opens the step push, 0 closes it
inline constexpr const char* kApplyAttackJumpForce = "ApplyAttackJumpForce";
inline constexpr const char* kApplyDamage = "ApplyDamage";
inline constexpr const char* kCameraShake = "CameraShake";
inline constexpr const char* kApplyDashForce = "ApplyDashForce";  // int: a DashPush
inline constexpr const char* kMoveAfterDash = "MoveAfterDash";
inline constexpr const char* kPlaySound = "PlaySound";    // string: a sound kind below
inline constexpr const char* kSwordSwing = "SwordSwing";  // string: a swing kind below
inline constexpr const char* kSetParry = "setParry";
inline constexpr const char* kDisableUI = "DisableUI";

// Arguments of PlaySound and SwordSwing.
inline constexpr const char* kFootstep = "Footstep";
inline constexpr const char* kSwordSwingKind = "Sword";
inline constexpr const char* kHeavySwordSwingKind = "HeavySword";
}  // namespace anim_events

// The argument of ApplyDashForce: which push the clip switches on, or both off.
enum class DashPush { Off = 0, Dash = 1, Evasion = 2 };

}  // namespace vocabulary
