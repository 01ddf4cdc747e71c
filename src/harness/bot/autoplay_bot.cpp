/*
 * Plays the game by feeding touch events into the engine's input, as a finger would. EndFrame
 * sends one batch of events per frame from queue_ and calls Decide only when the queue is empty,
 * so a gesture is finished before the next decision. Decide handles menus and game over first,
 * then gathers a Sight of the arena and hands it to Defend or Attack. These turn their choice into
 * taps, holds and swipes, which go back into the queue. Counters kept between decisions model
 * reaction time, blocking and calm.
 */
#include "harness/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "enemies/coin_behaviour.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "match/game_master.h"

namespace content::bot {

namespace {

constexpr int kFinger = 1;
// An enemy this close is about to land its blow (its own reach, plus its lunge).
constexpr float kThreatReach = Enemy::kAttackReach + 0.35f;
// The fighter's blows reach about this far in front of him.
constexpr float kStrikeReach = 1.25f;
constexpr float kSwipeStepPixels = 30.0f;
constexpr int kSwipeSteps = 3;
// Frames after an arena opens before the bot touches anything (the HUD lays itself out).
constexpr int kSettleFrames = 20;
constexpr int kRestartDelayFrames = 90;
constexpr int kCalmFramesBeforeRelease = 8;
// Enemies who take turns can keep a block busy for ever; a player who has blocked this long
// strikes back for a moment, whatever is swinging.
constexpr int kLongestBlockFrames = 150;
constexpr int kCounterFrames = 40;

// Indexed by the Control value, so the names must stay in the enum's order. Control::Count has no
// entry and must not be passed.
const char* ControlName(int control) {
  static const char* const kNames[] = {"WalkLeft", "WalkRight", "Dash", "Block", "Parry", "Evasion", "RestartButton"};
  return kNames[control];
}

}  // namespace

// What the bot knows at one decision; Decide fills it and passes it on. The raw pointers are meant
// for that decision only. Each Dx is the target's x minus the fighter's, so a positive one lies to
// the right, and it has meaning only when its pointer or coinSeen is set.
struct AutoplayBot::Sight {
  CharacterManager* mover = nullptr;
  AttackSystem* attacks = nullptr;
  float x = 0.0f;
  bool facingRight = true;
  const Enemy* nearest = nullptr;
  float nearestDx = 0.0f;
  const Enemy* threat = nullptr;
  float threatDx = 0.0f;
  bool threatCanBeParried = false;
  float coinDx = 0.0f;
  bool coinSeen = false;
};

// The match is exact, and an unknown name gives nullopt rather than a default. At 60 frames a
// second 24, 15 and 9 frames are 0.4, 0.25 and 0.15 seconds.
std::optional<BotPlay> PlayOfLevel(std::string_view level) {
  // Reaction times of people who see a swing begin: about 0.4 s, 0.25 s and 0.15 s.
  if (level == "new") return BotPlay{24, 0.4f, 0.7f, 10.0f};
  if (level == "average") return BotPlay{15, 0.2f, 0.35f, 5.0f};
  if (level == "strong") return BotPlay{9, 0.05f, 0.05f, 1.0f};
  return std::nullopt;
}

// An explicit play in the settings wins over skill. Otherwise skill runs from 0 to 1: at 0.5 the
// four values come to 7, 0.3, 0.175 and 5, and at 1 they are 2, 0, 0 and 0.
BotPlay AutoplayBot::Play() const {
  if (settings_.play) return *settings_.play;
  const float skill = settings_.skill;
  // Reaction time: from a fifth of a second down to two frames.
  return BotPlay{int(std::lround(12.0f - 10.0f * skill)), (1.0f - skill) * 0.6f, (1.0f - skill) * 0.35f,
                 (1.0f - skill) * 10.0f};
}

AutoplayBot::AutoplayBot(BotSettings settings) : settings_(settings), random_(settings.seed) {}

// Each call uses up one random draw, so adding or moving a call changes the later choices made
// from the same seed.
bool AutoplayBot::Chance(float probability) { return random_.value() < probability; }

RecordedEvent AutoplayBot::Event(RecordedEvent::Kind kind, glm::vec2 at) const {
  RecordedEvent event;
  event.kind = kind;
  event.finger = kFinger;
  event.position = at;
  return event;
}

void AutoplayBot::EndFrame(engine::Engine& engine) {
  if (queue_.empty()) Decide(engine);
  if (queue_.empty()) return;
  engine::Input& input = engine::Input::Of(engine);
  for (RecordedEvent event : queue_.front()) {
    // Stamped when sent, not when queued: the later events of a gesture go out in later frames,
    // and the recording must hold the frame each one was really posted in.
    event.frame = engine.time().frameCount();
    Post(input, event);
    if (recording_) recording_->events.push_back(event);
  }
  queue_.pop_front();
}

// Corners 0 and 2 are diagonal, so their mean is the centre. When the control is not found the
// result is false and centre is left unset, so callers must check before using it.
bool AutoplayBot::ControlCentre(engine::Engine& engine, Control control, glm::vec2& centre) {
  const engine::GameObject* object = engine.Find(ControlName(int(control)));
  const auto* rect = object ? dynamic_cast<const engine::RectTransform*>(object->transform()) : nullptr;
  if (!rect) return false;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
  return true;
}

// The finger lifts where it went down, at heldAt_. holding_ changes as soon as the event is
// queued, before it is sent.
void AutoplayBot::ReleaseHold() {
  if (!holding_) return;
  Queue({Event(RecordedEvent::Kind::Up, heldAt_)});
  holding_ = false;
  held_ = Control::Count;
}

// Holding the same control again does nothing, so this can be called at every decision. If the new
// control cannot be found, the old hold is still released and none replaces it.
void AutoplayBot::PressHold(engine::Engine& engine, Control control) {
  if (holding_ && held_ == control) return;
  ReleaseHold();
  glm::vec2 at;
  if (!ControlCentre(engine, control, at)) return;
  Queue({Event(RecordedEvent::Kind::Down, at)});
  holding_ = true;
  held_ = control;
  heldAt_ = at;
}

// Down and Up are separate batches, so a tap spans two frames, or three when a hold has to be
// released first.
void AutoplayBot::Tap(engine::Engine& engine, Control control) {
  ReleaseHold();
  glm::vec2 at;
  if (!ControlCentre(engine, control, at)) return;
  Queue({Event(RecordedEvent::Kind::Down, at)});
  Queue({Event(RecordedEvent::Kind::Up, at)});
}

void AutoplayBot::Turn(engine::Engine& engine, bool toRight) {
  Tap(engine, toRight ? Control::WalkRight : Control::WalkLeft);
}

// Queues one Down, three Moves and one Up, five frames in all. The path is 3 times 30, or 90
// pixels long; a wobble of 5 can push each axis off by up to 5 per step, 15 in total.
void AutoplayBot::SwipeToward(engine::Engine& engine, glm::vec2 direction) {
  ReleaseHold();
  // Drawn over the middle of the screen, clear of the thumb controls.
  glm::vec2 start{640.0f, 400.0f};
  if (const engine::GameObject* hud = engine.Find("HUD"))
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(hud->transform())) {
      glm::vec3 corners[4];
      rect->GetWorldCorners(corners);
      const glm::vec2 low(corners[0]), high(corners[2]);
      // For a HUD from (0, 0) to (1280, 720) this gives (640, 432). Without a HUD the fixed point
      // above is used.
      start = low + (high - low) * glm::vec2(0.5f, 0.6f);
    }
  // A clumsy hand wobbles off the line.
  const float wobble = Play().wobble;
  Queue({Event(RecordedEvent::Kind::Down, start)});
  glm::vec2 at = start;
  for (int i = 0; i < kSwipeSteps; ++i) {
    at += direction * kSwipeStepPixels + glm::vec2(random_.Range(-wobble, wobble), random_.Range(-wobble, wobble));
    Queue({Event(RecordedEvent::Kind::Move, at)});
  }
  Queue({Event(RecordedEvent::Kind::Up, at)});
  ++swipes_;
}

void AutoplayBot::TapAt(glm::vec2 at) {
  ReleaseHold();
  Queue({Event(RecordedEvent::Kind::Down, at)});
  Queue({Event(RecordedEvent::Kind::Up, at)});
}

// The checks run from the most to the least pressing, and the first that applies ends the
// decision: menus, game over, no living fighter or stopped time, settling, a stuck walk, a forced
// counter, defence, a held block, attack.
void AutoplayBot::Decide(engine::Engine& engine) {
  if (PlayTutorial(engine) || PlayMainMenu(engine)) return;
  GameMaster* master = GameMaster::gm.get();
  if (master && master->gameOverMenuUI && master->gameOverMenuUI->activeInHierarchy()) {
    PlayGameOver(engine);
    return;
  }
  gameOverFrames_ = 0;
  CharacterManager* mover = master ? CharacterManager::Instance() : nullptr;
  const Player* player = mover ? mover->GetComponent<Player>() : nullptr;
  if (!mover || !player || player->stats.curHealth() <= 0 || engine.time().timeScale() == 0.0f) {
    ReleaseHold();
    return;
  }
  // A different fighter object means a newly opened arena, so the hold and the counters of the
  // previous one no longer apply.
  if (fighterSeen_.get() != mover->gameObject()) {
    fighterSeen_ = mover->gameObject();
    settleFrames_ = kSettleFrames;
    holding_ = false;
    threatFrames_ = 0;
    blockFrames_ = 0;
    counterFrames_ = 0;
  }
  if (settleFrames_ > 0) {
    --settleFrames_;
    return;
  }

  // The walk controls only start a walk from standing, so a press during a swing may leave the
  // fighter still or walking the old way; and a dash cut short leaves its push on. A player who
  // sees it presses again: the walk anew, or a fresh dash, which ends the push.
  const float x = mover->transform()->position().x;
  const float moved = x - lastX_;
  lastX_ = x;
  const bool walkingRight = holding_ && held_ == Control::WalkRight;
  const bool walkingLeft = holding_ && held_ == Control::WalkLeft;
  // Movement is measured between decisions. A walk is wrong when it gains less than 0.02 in its
  // direction, and standing is wrong when the fighter slides more than 0.04; more than 20 wrong
  // decisions in a row are needed before anything is done.
  const bool wrong = walkingRight ? moved < 0.02f : walkingLeft ? moved > -0.02f : std::abs(moved) > 0.04f;
  driftFrames_ = wrong ? driftFrames_ + 1 : 0;
  if (driftFrames_ > 20) {
    driftFrames_ = 0;
    if (walkingRight || walkingLeft) {
      ReleaseHold();
      return;
    }
    // A cooldown equal to its full value is taken as ready, here and in Defend. If the dash is not
    // ready, the decision goes on as usual.
    if (mover->dashCooldown == mover->_dashCooldown) {
      Tap(engine, Control::Dash);
      return;
    }
  }

  Sight sight;
  sight.mover = mover;
  sight.attacks = AttackSystem::Instance();
  sight.x = mover->transform()->position().x;
  sight.facingRight = CharacterManager::FacingRight();
  for (const Enemy* enemy : engine.FindObjectsOfType<Enemy>()) {
    if (enemy->dead() || enemy->stats.curHealth() <= 0) continue;
    const float dx = enemy->transform()->position().x - sight.x;
    if (!sight.nearest || std::abs(dx) < std::abs(sight.nearestDx)) {
      sight.nearest = enemy;
      sight.nearestDx = dx;
    }
    // An enemy counts as swinging while it can be parried or while its animator's first layer is
    // in a state tagged Attack.
    const bool swinging = enemy->canParry || (enemy->anim && enemy->anim->GetCurrentStateInfo(0).IsTag("Attack"));
    if (swinging && std::abs(dx) < kThreatReach && (!sight.threat || std::abs(dx) < std::abs(sight.threatDx))) {
      sight.threat = enemy;
      sight.threatDx = dx;
      sight.threatCanBeParried = enemy->canParry;
    }
  }
  for (const CoinBehaviour* coin : engine.FindObjectsOfType<CoinBehaviour>()) {
    const float dx = coin->transform()->position().x - sight.x;
    if (!sight.coinSeen || std::abs(dx) < std::abs(sight.coinDx)) {
      sight.coinDx = dx;
      sight.coinSeen = true;
    }
  }

  const BotPlay play = Play();
  if (sight.threat) {
    // Rolled once, on the first frame of a threat, and kept until the threat is gone. A roll at
    // each decision would let the bot change its mind within a single swing.
    if (threatFrames_ == 0) threatIgnored_ = Chance(play.missedDefences);
    ++threatFrames_;
    calmFrames_ = 0;
  } else {
    threatFrames_ = 0;
    ++calmFrames_;
  }
  const int reactionFrames = play.reactionFrames;
  blockFrames_ = holding_ && held_ == Control::Block ? blockFrames_ + 1 : 0;
  // At the 151st decision in a row with the block held it is let go, and the next 40 decisions go
  // to Attack without looking at threats.
  if (blockFrames_ > kLongestBlockFrames) {
    blockFrames_ = 0;
    counterFrames_ = kCounterFrames;
    ReleaseHold();
    return;
  }
  if (counterFrames_ > 0) {
    --counterFrames_;
    Attack(engine, sight);
    return;
  }
  // threatFrames_ was raised above, so with reactionFrames at 9 the defence starts on the ninth
  // decision that sees the threat.
  if (settings_.defend && sight.threat && !threatIgnored_ && threatFrames_ >= reactionFrames) {
    Defend(engine, sight);
    return;
  }
  if (holding_ && held_ == Control::Block) {
    // The block stays up through short gaps between swings and comes down at the eighth decision
    // without a threat.
    if (calmFrames_ < kCalmFramesBeforeRelease) return;
    ReleaseHold();
    return;
  }
  Attack(engine, sight);
}

void AutoplayBot::Defend(engine::Engine& engine, const Sight& sight) {
  const bool threatOnRight = sight.threatDx > 0.0f;
  // Defence is tried only while facing the threat, so turning takes up this decision and the
  // defence itself waits for a later one.
  if (threatOnRight != sight.facingRight) {
    Turn(engine, threatOnRight);
    return;
  }
  using Type = WeaponProperties::TypeOfWeapon;
  const Type type = sight.attacks && sight.attacks->weaponProperties ? sight.attacks->weaponProperties->typeOfWeapon
                                                                     : Type::LightSword;
  const Enemy* threat = sight.threat;
  const bool dashReady = sight.mover->dashCooldown == sight.mover->_dashCooldown;
  switch (type) {
    case Type::LightSword:
    case Type::HeavySword:
      // A light sword dashes away from an unblockable attack, but blocks it when the dash is not
      // ready. A heavy sword blocks in either case.
      if (threat->stats.unblockableAttacks && type != Type::HeavySword && dashReady) {
        Tap(engine, Control::Dash);
        ++defences_;
        return;
      }
      // Counted only when the block is first pressed, since this code runs again at each decision
      // while it is held.
      if (!(holding_ && held_ == Control::Block)) ++defences_;
      PressHold(engine, Control::Block);
      return;
    case Type::Katana:
    case Type::Daggers: {
      const bool katana = type == Type::Katana;
      // attacks cannot be null here: without it the type above falls back to LightSword.
      const float moveTimer = katana ? sight.attacks->parryTimer : sight.attacks->evasionTimer;
      if (sight.threatCanBeParried && moveTimer <= 0.0f && std::abs(sight.threatDx) < kStrikeReach) {
        Tap(engine, katana ? Control::Parry : Control::Evasion);
        ++defences_;
        // Back to zero, so if the swing is still seen the bot needs its full reaction time again
        // and rolls anew whether to ignore it.
        threatFrames_ = 0;
        return;
      }
      if (dashReady) {
        Tap(engine, Control::Dash);
        ++defences_;
        threatFrames_ = 0;
        return;
      }
      // Nothing ready: strike first, a blow stuns the attacker.
      Attack(engine, sight);
      return;
    }
  }
}

// Works through the conditions for a blow in order: an enemy to strike, close enough, in front,
// and an attack system that accepts one. The first that fails is worked on, by walking, turning or
// waiting, and the swipe follows at a later decision.
void AutoplayBot::Attack(engine::Engine& engine, const Sight& sight) {
  if (!settings_.strike) {
    ReleaseHold();
    return;
  }
  if (!sight.nearest) {
    if (sight.coinSeen && std::abs(sight.coinDx) > 0.2f)
      WalkToward(engine, sight.coinDx);
    else
      ReleaseHold();
    return;
  }
  // A coin close by is worth a detour while the enemies are still far.
  if (sight.coinSeen && std::abs(sight.coinDx) > 0.2f && std::abs(sight.coinDx) < 3.0f &&
      std::abs(sight.nearestDx) > 4.0f) {
    WalkToward(engine, sight.coinDx);
    return;
  }
  const float dx = sight.nearestDx;
  if (std::abs(dx) > kStrikeReach) {
    WalkToward(engine, dx);
    return;
  }
  if ((dx > 0.0f) != sight.facingRight) {
    Turn(engine, dx > 0.0f);
    return;
  }
  AttackSystem* attacks = sight.attacks;
  if (!attacks) return;
  if (!attacks->canAttack) {
    ReleaseHold();
    return;
  }
  using Swipe = AttackCharacteristics::AttackSwipe;
  std::vector<Swipe> choices;
  // Inside a combo only steps of curCombo whose index equals the current counter may follow. With
  // the counter at 0 or the timer run out, a new combo is begun from the steps of index 0 that
  // name a trigger.
  const bool chaining = attacks->currentAttackCounter != 0 && attacks->timer > 0.0f;
  if (chaining) {
    for (const AttackCharacteristics& step : attacks->curCombo)
      if (step.attackIndex == attacks->currentAttackCounter) choices.push_back(step.attackSwipe);
    // The combo is played out: wait for its window to lapse.
    if (choices.empty()) return;
  } else {
    for (const AttackCharacteristics& step : attacks->allCombos)
      if (step.attackIndex == 0 && !step.animTriger.empty()) choices.push_back(step.attackSwipe);
  }
  if (choices.empty() || Chance(Play().offComboSwipes))
    choices = {Swipe::Up, Swipe::Down, Swipe::LeftOrRight};
  // The upper bound is exclusive, so two choices give index 0 or 1. A swipe listed by several
  // steps is drawn more often.
  const Swipe swipe = choices[size_t(random_.Range(0, int(choices.size())))];
  switch (swipe) {
    case Swipe::Up:
      SwipeToward(engine, {0.0f, 1.0f});
      break;
    case Swipe::Down:
      SwipeToward(engine, {0.0f, -1.0f});
      break;
    case Swipe::LeftOrRight:
      SwipeToward(engine, {sight.facingRight ? 1.0f : -1.0f, 0.0f});
      break;
  }
}

void AutoplayBot::WalkToward(engine::Engine& engine, float dx) {
  PressHold(engine, dx > 0.0f ? Control::WalkRight : Control::WalkLeft);
}

// The restart is tapped on the 90th call in a row with the game-over menu open. The count then
// starts over, so if the menu stays open the tap is repeated after the same wait.
void AutoplayBot::PlayGameOver(engine::Engine& engine) {
  ReleaseHold();
  if (!settings_.keepPlaying) return;
  if (++gameOverFrames_ < kRestartDelayFrames) return;
  gameOverFrames_ = 0;
  Tap(engine, Control::Restart);
}

}  // namespace content::bot
