/*
 * Builds the player's animator controllers, for one weapon type or for all of them together, from
 * a single table of combos. Each step of the table becomes an attack state with its clip and also
 * an entry in the step list given to the game, and both take their times from PlayerStrikeTiming,
 * so the list agrees with the events in the clips. ControllerBuilder has to be called in order:
 * Parameters creates the default state and the parameters, ShareBlock, if wanted, comes next, and
 * AddType then adds a type's states and links them.
 */
#include "content/fighters/player_controller.h"

#include <algorithm>

#include "content/fighters/fighter_moves.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/log.h"

namespace content::fighters {

namespace {

using engine::AnimatorCondition;
using engine::AnimatorState;
using engine::AnimatorTransition;
namespace pa = player_anim;

using vocabulary::AttackSwipe;
namespace events = vocabulary::anim_events;

// The trigger string serves as parameter, state and clip name at once. It gets no type prefix in
// the combined controller, so it has to be unique across all weapon types. The swipe and the cut
// are chosen separately: LS_Down2 answers a side swipe with a thrust.
struct StepDef {
  const char* trigger;
  AttackSwipe swipe;
  StrikeSpec blow;
};
using ComboDef = std::vector<StepDef>;

constexpr StrikeKind kOver = StrikeKind::Overhead;
constexpr StrikeKind kRise = StrikeKind::Rising;
constexpr StrikeKind kSide = StrikeKind::Horizontal;
constexpr StrikeKind kStab = StrikeKind::Thrust;
constexpr AttackSwipe kUpSwipe = AttackSwipe::Up;
constexpr AttackSwipe kDownSwipe = AttackSwipe::Down;
constexpr AttackSwipe kSideSwipe = AttackSwipe::LeftOrRight;

// These helpers fill StrikeSpec by position (kind, offHand, bothHands, jumping, finisher), so
// reordering its fields would change the moves without a compile error.
StrikeSpec Cut(StrikeKind kind) { return {kind, false, false, false, false}; }
StrikeSpec OffHand(StrikeKind kind) { return {kind, true, false, false, false}; }
// The arguments come in another order than the fields: Finisher(kStab, false, true) is a thrust
// with both hands that stays on the ground.
StrikeSpec Finisher(StrikeKind kind, bool jumping = false, bool bothHands = false) {
  return {kind, false, bothHands, jumping, true};
}

struct TypeDef {
  TypeOfWeapon style;
  const char* name() const { return vocabulary::WeaponTypeName(style); }
  std::vector<ComboDef> combos;
};

// The light sword chains quick cuts, the heavy sword few slow blows, the katana clean precise
// ones, the daggers many short stabs alternating hands.
const std::vector<TypeDef>& Types() {
  // The combos of each type open with an up, a down and a side swipe, in that order, and each ends
  // on a finisher. The table is static, so pointers to its types and steps stay valid. LightSword
  // has to stay first: it is the fallback for unknown names and gives the shared block its poses.
  static const std::vector<TypeDef> types{
      {TypeOfWeapon::LightSword,
       {{{"LS_Up1", kUpSwipe, Cut(kRise)}, {"LS_Up2", kUpSwipe, Cut(kOver)}, {"LS_Up3", kUpSwipe, Finisher(kRise, true)}},
        {{"LS_Down1", kDownSwipe, Cut(kOver)}, {"LS_Down2", kSideSwipe, Cut(kStab)}, {"LS_Down3", kDownSwipe, Finisher(kOver)}},
        {{"LS_Side1", kSideSwipe, Cut(kSide)},
         {"LS_Side2", kSideSwipe, Cut(kRise)},
         {"LS_Side3", kSideSwipe, Cut(kStab)},
         {"LS_Side4", kDownSwipe, Finisher(kOver)}}}},
      {TypeOfWeapon::HeavySword,
       {{{"HS_Up1", kUpSwipe, Cut(kRise)}, {"HS_Up2", kDownSwipe, Finisher(kOver)}},
        {{"HS_Down1", kDownSwipe, Cut(kOver)}, {"HS_Down2", kSideSwipe, Cut(kSide)}, {"HS_Down3", kUpSwipe, Finisher(kOver, true)}},
        {{"HS_Side1", kSideSwipe, Cut(kSide)}, {"HS_Side2", kSideSwipe, Cut(kSide)}, {"HS_Side3", kSideSwipe, Finisher(kStab)}}}},
      {TypeOfWeapon::Katana,
       {{{"KT_Up1", kUpSwipe, Cut(kRise)}, {"KT_Up2", kUpSwipe, Cut(kOver)}, {"KT_Up3", kSideSwipe, Finisher(kStab)}},
        {{"KT_Down1", kDownSwipe, Cut(kOver)}, {"KT_Down2", kUpSwipe, Cut(kRise)}, {"KT_Down3", kUpSwipe, Finisher(kRise, true)}},
        {{"KT_Side1", kSideSwipe, Cut(kSide)}, {"KT_Side2", kSideSwipe, Cut(kStab)}, {"KT_Side3", kDownSwipe, Finisher(kOver)}}}},
      {TypeOfWeapon::Daggers,
       {{{"DG_Up1", kUpSwipe, Cut(kRise)}, {"DG_Up2", kUpSwipe, OffHand(kRise)}, {"DG_Up3", kUpSwipe, Finisher(kRise, true, true)}},
        {{"DG_Down1", kDownSwipe, Cut(kOver)},
         {"DG_Down2", kDownSwipe, OffHand(kOver)},
         {"DG_Down3", kSideSwipe, Cut(kStab)},
         {"DG_Down4", kSideSwipe, Finisher(kStab, false, true)}},
        {{"DG_Side1", kSideSwipe, Cut(kStab)}, {"DG_Side2", kSideSwipe, OffHand(kStab)}, {"DG_Side3", kSideSwipe, Finisher(kSide, false, true)}}}},
  };
  return types;
}

// Compares the whole name, case included, and returns null when no type matches.
const TypeDef* FindType(std::string_view name) {
  for (const TypeDef& type : Types())
    if (name == type.name()) return &type;
  return nullptr;
}

// Flattens the combos into one list, combo by combo, with indices counted from 0. LS_Side4 becomes
// combo 2, step 3, marked as the last of its combo.
std::vector<PlayerAttackStep> StepsOf(const TypeDef& type) {
  std::vector<PlayerAttackStep> steps;
  for (int c = 0; c < int(type.combos.size()); ++c)
    for (int s = 0; s < int(type.combos[c].size()); ++s) {
      const StepDef& def = type.combos[c][s];
      const StrikeTiming timing = PlayerStrikeTiming(type.style, def.blow.finisher);
      steps.push_back({def.trigger, vocabulary::AttackSwipeName(def.swipe), c, s, s + 1 == int(type.combos[c].size()), def.blow.jumping,
                       timing.length(), timing.windup, timing.hitTime()});
    }
  return steps;
}

// Events follow the phases of the strike. With a wind-up of 0.1, a strike of 0.08, a
// follow-through of 0.1 and a recovery of 0.2, the swing events come at 0.1, damage at 0.18, the
// end of the movement at 0.28 and the finish at 0.48.
std::shared_ptr<engine::AnimationClip> AttackClip(const TypeDef& type, const StepDef& def) {
  const StrikeTiming t = PlayerStrikeTiming(type.style, def.blow.finisher);
  auto clip = StrikeClip(def.trigger, type.style, def.blow, t);
  clip->Event(0.0f, events::kAnimIsStarted);
  if (def.blow.jumping) clip->Event(t.windup, events::kApplyAttackJumpForce);
  // Argument 1 here and 0 after the follow-through bracket the attack's movement, so wind-up and
  // recovery lie outside it.
  clip->Event(t.windup, events::kAttackMovement, engine::OperationArg(1));
  clip->Event(t.windup, events::kSwordSwing, SwingSound(type.style));
  clip->Event(t.hitTime(), events::kApplyDamage);
  // Ordinary cuts of the other styles do not shake the camera; every heavy sword blow does.
  if (def.blow.finisher || type.style == TypeOfWeapon::HeavySword) clip->Event(t.hitTime(), events::kCameraShake);
  clip->Event(t.hitTime() + t.follow, events::kAttackMovement, engine::OperationArg(0));
  clip->Event(t.length(), events::kAnimIsFinished);
  return clip;
}

PoseKey Key(float time, const Pose& pose) { return {time, pose}; }

// The pose before a weapon is in the hand, and the hub that a shared block returns through: a
// light-sword guard, close to every stance.
std::shared_ptr<engine::AnimationClip> DefaultClip() { return IdleClip(pa::kDefaultState, TypeOfWeapon::LightSword); }

// The arms are offset from the stance, so each style keeps its own way of holding the weapon,
// while the legs are set to the same stride for all.
std::shared_ptr<engine::AnimationClip> DashClip(TypeOfWeapon style) {
  const Pose stance = Stance(style);
  Pose dash = stance;
  dash.torso = -32;
  // Lifts the head against the lean of the torso: -32 + 22 leaves it only 10 degrees forward.
  dash.head = 22;
  dash.hips.y = -0.08f;
  dash.armR = stance.armR - 55;
  dash.forearmR = stance.forearmR - 20;
  dash.armL = stance.armL - 65;
  dash.legR = 58;
  dash.shinR = -30;
  dash.footR = 10;
  dash.legL = -48;
  dash.shinL = -14;
  dash.footL = 30;
  auto clip = ClipFromPoses("Dash", false, {Key(0, stance), Key(0.06f, dash), Key(0.26f, dash), Key(0.36f, stance)});
  clip->Event(0.0f, events::kAnimIsStarted);
  clip->Event(0.03f, events::kApplyDashForce, engine::OperationArg(int(vocabulary::DashPush::Dash)));
  // The push lasts from 0.03 to 0.25 and is switched off just before the pose is released at 0.26,
  // so the return to the stance plays without it.
  clip->Event(0.25f, events::kApplyDashForce, engine::OperationArg(int(vocabulary::DashPush::Off)));
  clip->Event(0.36f, events::kMoveAfterDash);
  clip->Event(0.36f, events::kAnimIsFinished);
  return clip;
}

// A forward roll: the hips turn a full circle, so the state after it must not cross-fade.
std::shared_ptr<engine::AnimationClip> EvasionClip(TypeOfWeapon style) {
  const Pose stance = Stance(style);
  Pose crouch = stance;
  crouch.torso = -40;
  crouch.legR = 70;
  crouch.shinR = -110;
  crouch.legL = 40;
  crouch.shinL = -120;
  crouch.armR = 60;
  crouch.armL = 50;
  Pose tuck = crouch;
  // Grounding measures the soles, which is no use in a roll. At a tilt of -120 the right thigh
  // points to -20 and the shin to -160, which brings the ankle back up to hip height, and
  // grounding would pull the hips down to the floor. Ungrounded, hips.y counts directly: 0.96 -
  // 0.3 = 0.66.
  tuck.grounded = false;
  tuck.hips.y = -0.3f;
  tuck.torso = -80;
  tuck.head = -30;
  tuck.legR = 100;
  tuck.shinR = -140;
  tuck.legL = 90;
  tuck.shinL = -140;
  // Off the ground the curled body turns about the hips, which rise so the head clears the floor.
  Pose roll1 = tuck;
  roll1.hipsTilt = -120;
  roll1.hips.y = -0.18f;
  Pose roll2 = tuck;
  roll2.hipsTilt = -250;
  roll2.hips.y = -0.18f;
  Pose up = crouch;
  // The tilt runs on to -360 instead of returning to 0. Both look upright, but keys are joined
  // linearly, so a 0 here would spin the body backwards from -250.
  up.hipsTilt = -360;
  Pose end = stance;
  end.hipsTilt = -360;
  auto clip = ClipFromPoses("Evasion", false,
                            {Key(0, stance), Key(0.07f, crouch), Key(0.12f, tuck), Key(0.22f, roll1),
                             Key(0.32f, roll2), Key(0.42f, up), Key(0.52f, end)});
  clip->Event(0.0f, events::kAnimIsStarted);
  clip->Event(0.05f, events::kApplyDashForce, engine::OperationArg(int(vocabulary::DashPush::Evasion)));
  // The push ends at 0.38, shortly before the feet are back under the body at 0.42.
  clip->Event(0.38f, events::kApplyDashForce, engine::OperationArg(int(vocabulary::DashPush::Off)));
  clip->Event(0.52f, events::kMoveAfterDash);
  clip->Event(0.52f, events::kAnimIsFinished);
  return clip;
}

// The blade meets the enemy's, then answers with a cut.
std::shared_ptr<engine::AnimationClip> ParryClip(TypeOfWeapon style) {
  const Pose stance = Stance(style);
  Pose guard = stance;
  guard.torso = 6;
  guard.head = -2;
  guard.hips.x = -0.06f;
  guard.armR = 118;
  guard.forearmR = 28;
  guard.handR = -30;
  guard.armL = 123;
  guard.forearmL = 20;
  guard.handL = -30;
  const StrikeSpec riposte{StrikeKind::Horizontal, false, false, false, false};
  const Pose cut = StrikeImpact(style, riposte);
  const Pose follow = StrikeFollow(style, riposte);
  auto clip = ClipFromPoses("Parry", false,
                            {Key(0, stance), Key(0.05f, guard), Key(0.16f, guard), Key(0.22f, cut), Key(0.32f, follow),
                             Key(0.5f, stance)});
  clip->Event(0.0f, events::kAnimIsStarted);
  clip->Event(0.05f, events::kCameraShake);
  clip->Event(0.16f, events::kSwordSwing, SwingSound(style));
  clip->Event(0.5f, events::kAnimIsFinished);
  return clip;
}

Pose BlockPose(TypeOfWeapon style) {
  Pose p = Stance(style);
  p.torso = -2;
  p.hips.x = -0.03f;
  if (style == TypeOfWeapon::HeavySword) {
    // The broad blade held flat above the head, both hands on it.
    p.armR = 150;
    p.forearmR = 15;
    // Angles add up along the arm, and the blade points along the hand's +x: -2 + 150 + 15 - 165 =
    // -2 degrees, before any tilt of the hips, is almost level. Changing one joint means
    // correcting the hand by the same amount.
    p.handR = -165;
    p.armL = 145;
    p.forearmL = 22;
    p.handL = -165;
  } else {
    // The blade upright before the chest, the far hand braced behind it.
    p.armR = 62;
    p.forearmR = 78;
    // Here the sum is -2 + 62 + 78 - 50 = 88 degrees, almost upright.
    p.handR = -50;
    p.armL = 58;
    p.forearmL = 70;
    p.handL = -40;
  }
  p.legR = 24;
  p.shinR = -30;
  p.legL = -24;
  p.shinL = -14;
  return p;
}

std::shared_ptr<engine::AnimationClip> BlockClip(TypeOfWeapon style) {
  const Pose a = BlockPose(style);
  Pose b = a;
  b.torso += 1.5f;
  b.hips.y -= 0.01f;
  // The loop ends on the pose it starts with, so it repeats without a jump.
  return ClipFromPoses(pa::kBlock, true, {Key(0, a), Key(0.8f, b), Key(1.6f, a)});
}

// Most changes are added to the block pose, so the one recoil suits both the raised and the
// upright guard. It starts and ends on that pose, which lets it join the block loop smoothly.
std::shared_ptr<engine::AnimationClip> BlockHurtingClip(TypeOfWeapon style) {
  const Pose block = BlockPose(style);
  Pose pushed = block;
  pushed.torso += 14;
  pushed.head += 8;
  pushed.hips.x = -0.14f;
  pushed.armR -= 18;
  pushed.armL -= 18;
  pushed.forearmR += 12;
  pushed.forearmL += 12;
  pushed.legL = -30;
  pushed.shinL = -28;
  return ClipFromPoses(pa::kBlockHurting, false, {Key(0, block), Key(0.05f, pushed), Key(0.32f, block)});
}

// exitTime is a fraction of the source state's clip, 1 being its end; without it the transition
// need not wait. With no conditions but an exit time, a state leaves by itself once it has played.
AnimatorTransition On(std::string to, std::vector<AnimatorCondition> conditions, float fade,
                      std::optional<float> exitTime = std::nullopt) {
  AnimatorTransition t;
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.duration = fade;
  t.exitTime = exitTime;
  return t;
}

class ControllerBuilder {
 public:
  explicit ControllerBuilder(std::string name) : c_(std::make_shared<engine::AnimatorController>(std::move(name))) {}

  void Parameters(const std::vector<const TypeDef*>& types) {
    // The type triggers are added for every weapon type, even in a controller for one weapon,
    // whereas step triggers are added only for the types it contains.
    for (const TypeDef& type : Types()) c_->AddTrigger(type.name());
    for (const char* trigger : {pa::kDashing, pa::kEvasion, pa::kParry, pa::kBreakCombo, pa::kBlockStateHurting})
      c_->AddTrigger(trigger);
    c_->AddInt(pa::kRunningState);
    c_->AddInt(pa::kBlockState);
    for (const TypeDef* type : types)
      for (const ComboDef& combo : type->combos)
        for (const StepDef& step : combo) c_->AddTrigger(step.trigger);
    // AddType links from this state, so it has to exist before the first type is added.
    c_->AddState(0, {pa::kDefaultState, "", DefaultClip(), 1.0f, {}});
  }

  // With several types in one controller the two swords share one block, whose state names the
  // game looks for; releasing it goes back through "DefaultState", where the weapon's type trigger
  // is set again every frame and leads to that type's stance.
  void ShareBlock() { sharedBlock_ = true; }

  // The prefix keeps the idle, run, dash and defence states of several types apart in one
  // controller; it is empty when there is only one type.
  void AddType(const TypeDef& type, const std::string& prefix) {
    const TypeOfWeapon style = type.style;
    const std::string idle = prefix + pa::kIdle;
    const std::string run = prefix + pa::kRun;
    const std::string dash = prefix + pa::kDash;
    State(idle, pa::kIdleTag, IdleClip(idle, style));
    State(run, pa::kRunTag, RunClip(run, style, true));
    State(dash, pa::kDashTag, DashClip(style));
    Link(pa::kDefaultState, On(idle, {AnimatorCondition::Trigger(type.name())}, 0.1f));
    // Running is an integer that holds its value, not a trigger, so the two links follow it back
    // and forth for as long as it stays set.
    Link(idle, On(run, {AnimatorCondition::Equals(pa::kRunningState, 1)}, 0.08f));
    Link(run, On(idle, {AnimatorCondition::Equals(pa::kRunningState, 0)}, 0.1f));
    const std::vector<std::string> grounded{idle, run};
    for (const std::string& from : grounded) Link(from, On(dash, {AnimatorCondition::Trigger(pa::kDashing)}, 0.03f));
    // No condition: the dash plays to its end and returns to the stance by itself.
    Link(dash, On(idle, {}, 0.06f, 1.0f));
    AddDefence(type, prefix, grounded, idle);
    AddAttacks(type, grounded, idle, dash);
  }

  std::shared_ptr<const engine::AnimatorController> Done() { return c_; }

 private:
  void State(const std::string& name, const char* tag, std::shared_ptr<engine::AnimationClip> clip) {
    c_->AddState(0, {name, tag, std::move(clip), 1.0f, {}});
  }
  void Link(const std::string& from, AnimatorTransition t) { c_->AddTransition(0, from, std::move(t)); }

  // The style decides the defence: the katana parries, the daggers roll away and both swords
  // block. Each can start from standing or running, but not out of an attack.
  void AddDefence(const TypeDef& type, const std::string& prefix, const std::vector<std::string>& grounded,
                  const std::string& idle) {
    if (type.style == TypeOfWeapon::Katana) {
      const std::string parry = prefix + pa::kParryState;
      State(parry, pa::kParryTag, ParryClip(type.style));
      for (const std::string& from : grounded) Link(from, On(parry, {AnimatorCondition::Trigger(pa::kParry)}, 0.02f));
      Link(parry, On(idle, {}, 0.08f, 1.0f));
      return;
    }
    if (type.style == TypeOfWeapon::Daggers) {
      const std::string evasion = prefix + pa::kEvasionState;
      State(evasion, pa::kEvasionTag, EvasionClip(type.style));
      for (const std::string& from : grounded)
        Link(from, On(evasion, {AnimatorCondition::Trigger(pa::kEvasion)}, 0.02f));
      // The roll ends at a tilt of -360, and fading from there to the stance would turn the figure
      // through a full circle again, hence the zero fade.
      Link(evasion, On(idle, {}, 0.0f, 1.0f));
      return;
    }
    const std::string block = sharedBlock_ ? std::string(pa::kBlock) : prefix + pa::kBlock;
    const std::string hurting = sharedBlock_ ? std::string(pa::kBlockHurting) : prefix + pa::kBlockHurting;
    const std::string release = sharedBlock_ ? std::string(pa::kDefaultState) : idle;
    // With a shared block the second sword finds the states already there and only adds its own
    // links into them below. The poses are therefore those of the sword added first.
    if (c_->FindState(0, block) < 0) {
      State(block, pa::kBlockTag, BlockClip(type.style));
      State(hurting, pa::kBlockTag, BlockHurtingClip(type.style));
      Link(block, On(hurting, {AnimatorCondition::Trigger(pa::kBlockStateHurting)}, 0.0f));
      Link(block, On(release, {AnimatorCondition::Equals(pa::kBlockState, 0)}, 0.1f));
      // A further blow during the recoil starts it again from the beginning.
      Link(hurting, On(hurting, {AnimatorCondition::Trigger(pa::kBlockStateHurting)}, 0.0f));
      Link(hurting, On(block, {AnimatorCondition::Equals(pa::kBlockState, 1)}, 0.05f, 1.0f));
      // The exit time of 1 lets the recoil play out before the guard can drop, while the plain
      // block releases at once.
      Link(hurting, On(release, {AnimatorCondition::Equals(pa::kBlockState, 0)}, 0.1f, 1.0f));
    }
    for (const std::string& from : grounded)
      Link(from, On(block, {AnimatorCondition::Equals(pa::kBlockState, 1)}, 0.06f));
  }

  // Every step can follow the stance or any step of the type; the combo logic decides which.
  void AddAttacks(const TypeDef& type, const std::vector<std::string>& grounded, const std::string& idle,
                  const std::string& dash) {
    // Collects the steps and adds all their states first, so the links below can join any two of
    // them in either direction.
    std::vector<const StepDef*> steps;
    for (const ComboDef& combo : type.combos)
      for (const StepDef& step : combo) {
        steps.push_back(&step);
        State(step.trigger, pa::kAttackTag, AttackClip(type, step));
      }
    std::vector<std::string> sources = grounded;
    for (const StepDef* step : steps) sources.push_back(step->trigger);
    // Each step is also a source for itself. The light sword has 10 steps and 12 sources, which
    // makes 120 links.
    for (const std::string& from : sources)
      for (const StepDef* step : steps) Link(from, On(step->trigger, {AnimatorCondition::Trigger(step->trigger)}, 0.04f));
    for (const StepDef* step : steps) {
      // The exit time must be a fraction, so the hit time is divided by the length: a hit at 0.18
      // in a clip of 0.48 opens the dash at 0.375.
      const StrikeTiming t = PlayerStrikeTiming(type.style, step->blow.finisher);
      // The trigger is required as well as the end of the clip. Until the combo is broken or
      // another step or a dash follows, the state stays in the attack.
      Link(step->trigger, On(idle, {AnimatorCondition::Trigger(pa::kBreakCombo)}, 0.12f, 1.0f));
      // A dash may cut the recovery short once the blow has landed.
      Link(step->trigger, On(dash, {AnimatorCondition::Trigger(pa::kDashing)}, 0.03f, t.hitTime() / t.length()));
    }
  }

  std::shared_ptr<engine::AnimatorController> c_;
  bool sharedBlock_ = false;
};

}  // namespace

const std::vector<std::string>& PlayerWeaponTypes() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const TypeDef& type : Types()) out.push_back(type.name());
    return out;
  }();
  return names;
}

// The tables are built once, in the order of Types(), so the same index serves both. The returned
// reference stays valid for the whole run; an unknown type logs a warning and gets an empty list.
const std::vector<PlayerAttackStep>& PlayerAttackTriggers(std::string_view weaponType) {
  static const std::vector<std::vector<PlayerAttackStep>> tables = [] {
    std::vector<std::vector<PlayerAttackStep>> out;
    for (const TypeDef& type : Types()) out.push_back(StepsOf(type));
    return out;
  }();
  static const std::vector<PlayerAttackStep> none;
  for (size_t i = 0; i < Types().size(); ++i)
    if (weaponType == Types()[i].name()) return tables[i];
  engine::DefaultLog().Warning("No attack steps for weapon type \"" + std::string(weaponType) + "\"");
  return none;
}

// An unknown name does not fail: it is logged and the first type of the table is used, so the
// result is never null. States carry plain names here, without a type prefix.
std::shared_ptr<const engine::AnimatorController> MakePlayerController(std::string_view weaponType) {
  const TypeDef* type = FindType(weaponType);
  if (!type) {
    engine::DefaultLog().Warning("No player controller for weapon type \"" + std::string(weaponType) +
                                 "\"; using " + std::string(Types().front().name()));
    type = &Types().front();
  }
  ControllerBuilder builder(std::string("Player") + type->name());
  builder.Parameters({type});
  builder.AddType(*type, "");
  return builder.Done();
}

std::shared_ptr<const engine::AnimatorController> MakePlayerController() {
  ControllerBuilder builder("Player");
  std::vector<const TypeDef*> all;
  for (const TypeDef& type : Types()) all.push_back(&type);
  builder.Parameters(all);
  // Has to come before the first AddType, which otherwise would give each sword a prefixed block
  // of its own.
  builder.ShareBlock();
  for (const TypeDef& type : Types()) builder.AddType(type, std::string(type.name()) + ".");
  return builder.Done();
}

}  // namespace content::fighters
