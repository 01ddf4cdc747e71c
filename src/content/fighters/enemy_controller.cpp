/*
 * Turns a three-row table of enemy kinds into one animator controller that they all share. The
 * rows in Kinds() hold each kind's names, weapon style, blow and timing. EnemyAnimationSets()
 * publishes the names and event times, and MakeEnemyController() builds the states and transitions
 * from the same rows. Since AttackClip() places its events from that timing too, the published
 * seconds and the clip's events stay in step as long as both keep reading the table.
 */
#include "content/fighters/enemy_controller.h"

#include "content/fighters/fighter_moves.h"
#include "engine/animation/animation_clip.h"

namespace content::fighters {

namespace {

using engine::AnimatorCondition;
using engine::AnimatorTransition;
namespace ea = enemy_anim;

struct KindDef {
  EnemyAnimationSet set;
  TypeOfWeapon style;
  StrikeSpec strike;
  StrikeTiming timing;  // the wind-up holds the parry window
};

// The parry window opens at the start of the wind-up and the blow lands kParryWindow later.
constexpr float kParryOpens = 0.04f;

// Works backwards from the blow, so the impact pose falls at 0.04 + 0.4 = 0.44 s whatever the
// strike length. The light swordsman's 0.07 s strike leaves a wind-up of 0.37 s. A strike must
// stay shorter than 0.44 s, or the wind-up is no longer positive.
StrikeTiming EnemyTiming(float strike, float follow, float recover) {
  return {kParryOpens + kParryWindow - strike, strike, follow, recover};
}

// Built on the first call and kept for the whole run, so the reference stays valid. The row order
// is also the order of EnemyAnimationSets().
const std::vector<KindDef>& Kinds() {
  static const std::vector<KindDef> kinds = [] {
    std::vector<KindDef> out{
        {{ea::kLightSwordsman, ea::kLightSwordAnimations}, TypeOfWeapon::LightSword,
         {StrikeKind::Overhead, false, false, false, false}, EnemyTiming(0.07f, 0.12f, 0.3f)},
        {{ea::kHeavySwordsman, ea::kHeavySwordAnimations}, TypeOfWeapon::HeavySword,
         {StrikeKind::Overhead, false, false, false, true}, EnemyTiming(0.1f, 0.18f, 0.4f)},
        {{ea::kDaggersEnemy, ea::kDaggersEnemyAnimations}, TypeOfWeapon::Daggers,
         {StrikeKind::Thrust, false, true, false, false}, EnemyTiming(0.05f, 0.1f, 0.25f)},
    };
    // The rows give only the names; the four times are filled in here from the row's timing, so
    // retuning EnemyTiming moves them too.
    for (KindDef& kind : out) {
      kind.set.attackLength = kind.timing.length();
      kind.set.parryTime = kParryOpens;
      kind.set.swingTime = kind.timing.windup;
      kind.set.hitTime = kind.timing.hitTime();
    }
    return out;
  }();
  return kinds;
}

AnimatorTransition On(std::string to, std::vector<AnimatorCondition> conditions, float fade,
                      std::optional<float> exitTime = std::nullopt) {
  AnimatorTransition t;
  t.to = std::move(to);
  t.conditions = std::move(conditions);
  t.duration = fade;
  t.exitTime = exitTime;
  return t;
}

std::shared_ptr<engine::AnimationClip> AttackClip(const std::string& name, const KindDef& kind) {
  auto clip = StrikeClip(name, kind.style, kind.strike, kind.timing);
  clip->Event(kParryOpens, vocabulary::anim_events::kSetParry);
  clip->Event(kind.timing.windup, vocabulary::anim_events::kSwordSwing, SwingSound(kind.style));
  clip->Event(kind.timing.hitTime(), vocabulary::anim_events::kApplyDamage);
  return clip;
}

// Seconds. HurtClip places its keys as fractions of this, so the recoil peaks at 0.06 s.
constexpr float kHurtLength = 0.5f;

}  // namespace

const std::vector<EnemyAnimationSet>& EnemyAnimationSets() {
  static const std::vector<EnemyAnimationSet> sets = [] {
    std::vector<EnemyAnimationSet> out;
    for (const KindDef& kind : Kinds()) out.push_back(kind.set);
    return out;
  }();
  return sets;
}

std::shared_ptr<const engine::AnimatorController> MakeEnemyController() {
  auto c = std::make_shared<engine::AnimatorController>("Enemy");
  for (const KindDef& kind : Kinds()) c->AddTrigger(kind.set.trigger);
  for (const KindDef& kind : Kinds()) c->AddBool(kind.set.animationsBool);
  for (const char* trigger : {ea::kIdle, ea::kRunning, ea::kAttack, ea::kHurt}) c->AddTrigger(trigger);

  // Stands in the light sword's idle until a kind is chosen. No transition leads back here or from
  // one kind to another.
  c->AddState(0, {ea::kDefaultState, "", IdleClip(ea::kDefaultState, TypeOfWeapon::LightSword), 1.0f, {}});
  for (const KindDef& kind : Kinds()) {
    const std::string prefix = kind.set.trigger + ".";
    const std::string idle = prefix + "Idle";
    const std::string run = prefix + "Run";
    const std::string attack = prefix + "Attack";
    const std::string hurt = prefix + "Hurt";
    c->AddState(0, {idle, ea::kIdle, IdleClip(idle, kind.style), 1.0f, {}});
    c->AddState(0, {run, ea::kRunning, RunClip(run, kind.style, true), 1.0f, {}});
    c->AddState(0, {attack, ea::kAttack, AttackClip(attack, kind), 1.0f, {}});
    c->AddState(0, {hurt, ea::kHurt, HurtClip(hurt, kind.style, kHurtLength), 1.0f, {}});

    // The trigger and the bool are separate transitions, so either one is enough. The zero fade
    // keeps the light sword stance from blending into another kind's idle.
    c->AddTransition(0, ea::kDefaultState, On(idle, {AnimatorCondition::Trigger(kind.set.trigger)}, 0.0f));
    c->AddTransition(0, ea::kDefaultState, On(idle, {AnimatorCondition::IsTrue(kind.set.animationsBool)}, 0.0f));
    c->AddTransition(0, idle, On(run, {AnimatorCondition::Trigger(ea::kRunning)}, 0.08f));
    c->AddTransition(0, run, On(idle, {AnimatorCondition::Trigger(ea::kIdle)}, 0.1f));
    // Hurt has no exit time and also starts from attack and from hurt itself, so a hit can break
    // off a blow or begin a new recoil.
    for (const std::string& from : {idle, run, attack, hurt})
      c->AddTransition(0, from, On(hurt, {AnimatorCondition::Trigger(ea::kHurt)}, 0.03f));
    // Attack and hurt are left out: a new blow starts only from idle or run.
    for (const std::string& from : {idle, run})
      c->AddTransition(0, from, On(attack, {AnimatorCondition::Trigger(ea::kAttack)}, 0.05f));
    // The blow plays out before the fighter settles, whichever way it goes next.
    c->AddTransition(0, attack, On(idle, {AnimatorCondition::Trigger(ea::kIdle)}, 0.1f, 1.0f));
    c->AddTransition(0, attack, On(run, {AnimatorCondition::Trigger(ea::kRunning)}, 0.1f, 1.0f));
    // With neither trigger set, the finished blow still falls back to idle instead of staying on
    // its last frame.
    c->AddTransition(0, attack, On(idle, {}, 0.1f, 1.0f));
    c->AddTransition(0, hurt, On(idle, {}, 0.1f, 1.0f));
  }
  return c;
}

}  // namespace content::fighters
