/*
 * Defines how the fighters stand, breathe, run, strike and recoil, as key poses turned into
 * animation clips. Every pose starts from the weapon style's Stance(); a blow's three key poses
 * come from CutOf() for the arms and StrikeBase() for the body. StrikeClip() then spaces those
 * poses by the given StrikeTiming, which is how players and enemies share poses but not speed. The
 * idle, strike and hurt clips begin and end in the stance, so a change to it reaches all of them.
 */
#include "content/fighters/fighter_moves.h"

#include "engine/animation/animation_clip.h"
#include "vocabulary/animator.h"

namespace content::fighters {

namespace {

// Degrees, in the order of the brace triples below: upper arm, forearm, hand.
struct Arm {
  float arm = 0, forearm = 0, hand = 0;
};

void SetR(Pose& p, Arm a) {
  p.armR = a.arm;
  p.forearmR = a.forearm;
  p.handR = a.hand;
}
void SetL(Pose& p, Arm a) {
  p.armL = a.arm;
  p.forearmL = a.forearm;
  p.handL = a.hand;
}

// Degrees, right leg first. A positive leg angle brings the thigh forward and a negative shin
// angle bends the knee.
struct Legs {
  float legR, shinR, footR, legL, shinL, footL;
};
void SetLegs(Pose& p, Legs l) {
  p.legR = l.legR;
  p.shinR = l.shinR;
  p.footR = l.footR;
  p.legL = l.legL;
  p.shinL = l.shinL;
  p.footL = l.footL;
}

// The far hand sits just below the near one on a two-handed grip.
Arm SecondHand(Arm main) { return {main.arm + 5.0f, main.forearm - 8.0f, main.hand}; }

bool TwoHanded(TypeOfWeapon style) { return style == TypeOfWeapon::HeavySword || style == TypeOfWeapon::Katana; }

// Main-hand angles of each cut's three key poses.
struct Cut {
  Arm windup, impact, follow;
};
// Overhead takes the upper arm down from 150 through 82 to 28, while Rising takes it up from -38
// through 108 to 166. These are main-hand angles; StrikeBase() decides which arm gets them.
Cut CutOf(StrikeKind kind) {
  switch (kind) {
    case StrikeKind::Overhead: return {{150, 55, -30}, {82, 6, -96}, {28, 10, -96}};
    case StrikeKind::Rising: return {{-38, 22, -150}, {108, 8, -70}, {166, 18, -48}};
    case StrikeKind::Horizontal: return {{52, 108, -12}, {92, 0, -92}, {62, 38, -150}};
    case StrikeKind::Thrust: return {{-22, 115, -100}, {90, 2, -92}, {82, 8, -94}};
  }
  // Reached only by a value outside the enum, and gives all angles as 0.
  return {};
}

// How much bigger a style's body motion is than the light sword's.
float Amplitude(TypeOfWeapon style, bool finisher) {
  // Style and finisher multiply: a heavy finisher moves 1.5 * 1.25 = 1.875 times as much. The
  // katana keeps the light sword's 1.
  float a = 1.0f;
  if (style == TypeOfWeapon::HeavySword) a = 1.5f;
  if (style == TypeOfWeapon::Daggers) a = 0.8f;
  return finisher ? a * 1.25f : a;
}

const Legs kWindupLegs{14, -12, 0, -8, -32, 12};
// How far a heavy blow's wind-up overshoots (1 is the wind-up pose), and the degrees its thighs
// come forward (the knees bend twice that) as it sinks into the legs.
constexpr float kHeavyCoil = 1.15f;
constexpr float kHeavyCrouch = 7.0f;
const Legs kBackFootSettle{0, 0, 0, 8, -22, 10};
const Legs kLungeLegs{40, -36, 0, -34, -4, 24};
const Legs kAirLegs{62, -84, 10, 18, -72, 20};

// Torso, head and hips.x replace the stance's values instead of adding to them, and only these are
// scaled by the amplitude; arm and leg angles are used as given. A heavy wind-up with torso 9 and
// hips -0.04 comes out as torso 13.5, head -6.75 and hips -0.06. The head turns against the torso
// by half, so it leans less than the body.
Pose StrikeBase(TypeOfWeapon style, const StrikeSpec& blow, Arm main, float torso, const Legs& legs, float hipsX) {
  Pose p = Stance(style);
  const float a = Amplitude(style, blow.finisher);
  p.torso = torso * a;
  p.head = -torso * 0.5f * a;
  p.hips.x = hipsX * a;
  SetLegs(p, blow.jumping ? kAirLegs : legs);
  p.grounded = !blow.jumping;
  // An off-hand blow moves only the left arm; the right one stays in the stance.
  if (blow.offHand) {
    SetL(p, main);
  } else {
    SetR(p, main);
    if (TwoHanded(style)) SetL(p, SecondHand(main));
    // Comes after the two-handed grip, so it wins when both apply.
    if (blow.bothHands) SetL(p, {main.arm - 6.0f, main.forearm + 6.0f, main.hand});
  }
  return p;
}

PoseKey Key(float time, const Pose& pose) { return {time, pose}; }

}  // namespace

// The base of every other pose here. Positive torso angles lean back and negative ones forward, so
// the daggers' -14 is the deepest crouch into the fight.
Pose Stance(TypeOfWeapon style) {
  Pose p;
  switch (style) {
    case TypeOfWeapon::LightSword:
      p.torso = -4;
      p.head = 2;
      SetR(p, {35, 55, -35});
      SetL(p, {15, 78, 0});
      SetLegs(p, {20, -24, 4, -16, -12, 10});
      break;
    case TypeOfWeapon::HeavySword:
      p.torso = -6;
      p.head = 3;
      SetR(p, {20, 105, 30});
      // The same main-hand angles must go to both calls, or the hands part on the grip. Here the
      // far arm gets {25, 97, 30}.
      SetL(p, SecondHand({20, 105, 30}));
      SetLegs(p, {26, -30, 4, -22, -10, 12});
      break;
    case TypeOfWeapon::Katana:
      p.torso = -2;
      p.head = 1;
      SetR(p, {28, 42, -35});
      SetL(p, SecondHand({28, 42, -35}));
      SetLegs(p, {16, -18, 2, -14, -12, 10});
      break;
    case TypeOfWeapon::Daggers:
      p.torso = -14;
      p.head = 10;
      SetR(p, {40, 85, -60});
      SetL(p, {25, 100, -60});
      SetLegs(p, {32, -50, 8, -18, -38, 14});
      break;
  }
  return p;
}

// The four numbers are wind-up, strike, follow-through and recovery, in seconds.
StrikeTiming PlayerStrikeTiming(TypeOfWeapon style, bool finisher) {
  StrikeTiming t;
  switch (style) {
    case TypeOfWeapon::LightSword: t = {0.12f, 0.06f, 0.08f, 0.16f}; break;
    case TypeOfWeapon::HeavySword: t = {0.28f, 0.09f, 0.14f, 0.30f}; break;
    case TypeOfWeapon::Katana: t = {0.14f, 0.05f, 0.12f, 0.20f}; break;
    case TypeOfWeapon::Daggers: t = {0.07f, 0.04f, 0.06f, 0.12f}; break;
  }
  // The strike itself is not stretched, so a finisher swings as fast as a plain blow. The light
  // sword's goes from 0.42 s in all to 0.512 s.
  if (finisher) {
    t.windup *= 1.3f;
    t.follow *= 1.3f;
    t.recover *= 1.2f;
  }
  return t;
}

// Leans back with the hips drawn behind; the impact then throws torso and hips forward, and the
// follow-through eases off a little. That swing from 9 to -14 degrees gives the blow its weight.
Pose StrikeWindup(TypeOfWeapon style, const StrikeSpec& blow) {
  return StrikeBase(style, blow, CutOf(blow.kind).windup, 9.0f, kWindupLegs, -0.04f);
}

Pose StrikeImpact(TypeOfWeapon style, const StrikeSpec& blow) {
  return StrikeBase(style, blow, CutOf(blow.kind).impact, -14.0f, kLungeLegs, 0.12f);
}

Pose StrikeFollow(TypeOfWeapon style, const StrikeSpec& blow) {
  return StrikeBase(style, blow, CutOf(blow.kind).follow, -11.0f, kLungeLegs, 0.1f);
}

// The loop's first and last keys are the same pose, so it restarts without a jump. Daggers breathe
// faster, 1.4 s against 2.
std::shared_ptr<engine::AnimationClip> IdleClip(std::string name, TypeOfWeapon style) {
  const Pose a = Stance(style);
  Pose b = a;
  b.torso += 1.8f;
  b.head -= 1.2f;
  b.hips.y -= 0.012f;
  b.armR += 2.5f;
  b.forearmR -= 2.0f;
  b.armL += 3.0f;
  b.forearmL += 2.0f;
  const float breath = style == TypeOfWeapon::Daggers ? 1.4f : 2.0f;
  return ClipFromPoses(std::move(name), true, {Key(0, a), Key(breath * 0.5f, b), Key(breath, a)});
}

std::shared_ptr<engine::AnimationClip> RunClip(std::string name, TypeOfWeapon style, bool footstep) {
  const Pose stance = Stance(style);
  // One of the four poses of a stride: either leg leading, at ground contact or with the legs
  // passing.
  auto stride = [&](bool nearLeads, bool contact) {
    Pose p = stance;
    p.torso = stance.torso - 9.0f;
    p.head = stance.head + 5.0f;
    const Legs contactLegs{36, -10, 6, -30, -28, 14};
    const Legs passLegs{4, -22, 0, 26, -96, 0};
    const Legs& l = contact ? contactLegs : passLegs;
    // The leg tables are written for the right leg leading; the other half of the cycle swaps the
    // sides.
    if (nearLeads)
      SetLegs(p, l);
    else
      SetLegs(p, {l.legL, l.shinL, l.footL, l.legR, l.shinR, l.footR});
    // The arms counter the legs; a weapon hand only bobs.
    const float swing = contact ? (nearLeads ? 1.0f : -1.0f) : 0.0f;
    // The light sword's free arm swings widely, from -22 to 42 degrees, while its sword arm moves
    // only 8 either way.
    if (style == TypeOfWeapon::LightSword) {
      p.armL = 10.0f - 32.0f * swing;
      p.armR = stance.armR + 8.0f * swing;
    } else if (style == TypeOfWeapon::Daggers) {
      p.armR = stance.armR + 18.0f * swing;
      p.armL = stance.armL - 18.0f * swing;
    } else {
      // A two-handed grip moves both arms by the same amount, so the hands stay together on the
      // weapon.
      p.armR = stance.armR + 4.0f * swing;
      p.armL = stance.armL + 4.0f * swing;
    }
    return p;
  };
  const float c = kRunCycle;
  auto clip = ClipFromPoses(std::move(name), true,
                            {Key(0, stride(true, true)), Key(c * 0.25f, stride(true, false)),
                             Key(c * 0.5f, stride(false, true)), Key(c * 0.75f, stride(false, false)),
                             Key(c, stride(true, true))});
  if (footstep) {
    // Steps sound on the two contact poses. The closing key at the full cycle gets none, since it
    // is the same moment as the loop's start.
    clip->Event(0.0f, vocabulary::anim_events::kPlaySound, vocabulary::anim_events::kFootstep);
    clip->Event(c * 0.5f, vocabulary::anim_events::kPlaySound, vocabulary::anim_events::kFootstep);
  }
  return clip;
}

std::shared_ptr<engine::AnimationClip> StrikeClip(std::string name, TypeOfWeapon style, const StrikeSpec& blow,
                                                  const StrikeTiming& t) {
  // For a plain light sword blow by the player the keys fall at 0, 0.084, 0.12, 0.18, 0.26, 0.34
  // and 0.42 s. The impact pose sits at wind-up plus strike, so changing the poses before it does
  // not move it.
  const Pose stance = Stance(style);
  const Pose windup = StrikeWindup(style, blow);
  const Pose impact = StrikeImpact(style, blow);
  const Pose follow = StrikeFollow(style, blow);
  // The wind-up eases in: most of its travel early, then a short hold that reads as anticipation.
  const float t1 = t.windup * 0.7f;
  const float t2 = t.windup;
  const float t3 = t2 + t.strike;
  const float t4 = t3 + t.follow;
  const float t5 = t4 + t.recover;
  // Halfway back to the stance, with the feet down even after a jump. A jumping blow takes the
  // lunge legs here, because a blend would leave the knees half tucked.
  Pose landing = Blend(follow, stance, 0.5f);
  landing.grounded = true;
  if (blow.jumping) SetLegs(landing, kLungeLegs);
  // The back foot lifts and settles under the body on the way back to the stance.
  landing.legL += kBackFootSettle.legL;
  landing.shinL += kBackFootSettle.shinL;
  landing.footL += kBackFootSettle.footL;
  // Heavy blows coil past their wind-up and sink into the legs before they settle and strike: the
  // anticipation a player reads; the hit frame stays where it was.
  const bool heavy = style == TypeOfWeapon::HeavySword || blow.finisher;
  // A light blow stops just short of the wind-up pose and drifts into it. A heavy one uses a
  // factor above 1, so it relies on Blend() carrying on past its second pose.
  Pose ready = Blend(stance, windup, heavy ? kHeavyCoil : 0.92f);
  // Only with the feet on the ground: thighs 7 degrees forward and shins 14 back sink the body,
  // which would make no sense in the air.
  if (heavy && ready.grounded) {
    ready.legR += kHeavyCrouch;
    ready.legL += kHeavyCrouch;
    ready.shinR -= 2.0f * kHeavyCrouch;
    ready.shinL -= 2.0f * kHeavyCrouch;
  }
  return ClipFromPoses(std::move(name), false,
                       {Key(0, stance), Key(t1, ready), Key(t2, windup), Key(t3, impact),
                        Key(t4, follow), Key(t4 + t.recover * 0.5f, landing), Key(t5, stance)});
}

// Keys are fractions of the length, so any length keeps the shape: a sharp recoil by 12%, a sag at
// half and a slow return. At 0.5 s that is 0.06, 0.25 and 0.5 s.
std::shared_ptr<engine::AnimationClip> HurtClip(std::string name, TypeOfWeapon style, float length) {
  const Pose stance = Stance(style);
  Pose recoil = stance;
  recoil.torso = stance.torso + 22.0f;
  recoil.head = stance.head + 18.0f;
  recoil.hips.x = -0.1f;
  recoil.armR = stance.armR - 25.0f;
  recoil.forearmR = stance.forearmR + 20.0f;
  recoil.armL = stance.armL - 35.0f;
  recoil.forearmL = stance.forearmL + 25.0f;
  SetLegs(recoil, {30, -22, 10, -6, -34, 8});
  // Still nearer the recoil than the stance, so the fighter lingers in the hit before recovering.
  Pose sag = Blend(recoil, stance, 0.4f);
  return ClipFromPoses(std::move(name), false,
                       {Key(0, stance), Key(length * 0.12f, recoil), Key(length * 0.5f, sag), Key(length, stance)});
}

// Only the heavy sword has its own swing sound; the other styles share one.
const char* SwingSound(TypeOfWeapon style) { return style == TypeOfWeapon::HeavySword ? vocabulary::anim_events::kHeavySwordSwingKind
                                                                                      : vocabulary::anim_events::kSwordSwingKind; }

}  // namespace content::fighters
