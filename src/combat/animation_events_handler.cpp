/*
 * Receives animation events and passes them on: attack events to the shared AttackSystem, dash
 * events to the CharacterManager above, sounds to the sound handler or straight to the registry. A
 * dash spans several events: ApplyDashForce sets a force flag, a later call with another value
 * clears it, and MoveAfterDash settles facing, particles and speed. Each partner is checked before
 * use, so an event whose partner is absent is dropped, in some cases with a warning.
 */
#include "combat/animation_events_handler.h"

#include "audio/audio_manager.h"
#include "audio/gameplay_sound_events_handler.h"
#include "combat/attack_system.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/match_master_object.h"
#include "engine/core/engine.h"
#include "vocabulary/animator.h"

namespace anim_events = vocabulary::anim_events;

namespace {
AttackSystem* Controller(engine::Log& log, const char* event) {
  AttackSystem* system = AttackSystem::Instance();
  if (!system) log.Warning(std::string("AnimationEventsHandler: no AttackSystem for ") + event);
  return system;
}
}  // namespace

void AnimationEventsHandler::Start() {
  characterManager = GetComponentInParent<CharacterManager>();
  if (!characterManager) log().Warning("AnimationEventsHandler: no CharacterManager above " + gameObject()->name());
  // The shake component sits on the match master's object, not on the character. Its absence is
  // reported only when an event asks for a shake.
  if (engine::GameObject* master = MatchMasterObject(engine())) camShake = master->GetComponent<::CameraShake>();
  if (DashParticles) DashParticles->SetActive(false);
}

void AnimationEventsHandler::AnimIsStarted() { animationIsFinished = false; }

void AnimationEventsHandler::AnimIsFinished() { animationIsFinished = true; }

void AnimationEventsHandler::AttackMovement(int value) {
  // Only 1 switches the step force on. 0 or any other value switches it off, so the same event can
  // mark both ends of the step.
  if (AttackSystem* system = Controller(log(), anim_events::kAttackMovement)) system->applyAttackStepForce = value == 1;
}

void AnimationEventsHandler::ApplyAttackJumpForce() {
  if (AttackSystem* system = Controller(log(), anim_events::kApplyAttackJumpForce)) system->ApplyAttackJumpForce();
}

void AnimationEventsHandler::ApplyDamage() {
  if (AttackSystem* system = Controller(log(), anim_events::kApplyDamage)) system->ApplyDamage();
}

void AnimationEventsHandler::CameraShake() {
  if (camShake)
    camShake->Shake(kEventShakeAmount, kEventShakeSeconds);
  else
    log().Warning("AnimationEventsHandler: no CameraShake on the match master's object");
}

void AnimationEventsHandler::ApplyDashForce(int applyForce) {
  // An evasion is pushed by the AttackSystem and sets evasionMove, which makes MoveAfterDash turn
  // the character round. A plain dash is pushed by the CharacterManager and leaves the facing
  // alone.
  if (applyForce == int(vocabulary::DashPush::Evasion)) {
    if (AttackSystem* system = Controller(log(), anim_events::kApplyDashForce)) system->applyEvasionStepForce = true;
    if (DashParticles) DashParticles->SetActive(true);
    PlayFromRegistry("Dash");
    evasionMove = true;
  } else if (applyForce == int(vocabulary::DashPush::Dash)) {
    if (characterManager) characterManager->applyDashForce = true;
    if (DashParticles) DashParticles->SetActive(true);
    PlayFromRegistry("Dash");
  } else {
    // Any other value ends the push. It does not say which kind was running, so both flags are
    // cleared. The particles stay on until MoveAfterDash.
    if (characterManager) characterManager->applyDashForce = false;
    if (AttackSystem* system = AttackSystem::Instance()) system->applyEvasionStepForce = false;
  }
}

void AnimationEventsHandler::MoveAfterDash() {
  if (evasionMove) {
    if (characterManager) characterManager->Flip();
    // Cleared so that a plain dash after this evasion does not flip the character as well.
    evasionMove = false;
  }
  if (DashParticles) DashParticles->SetActive(false);
  // Runs after the flip, so the facing is read as the flip left it. With a speedX of 5, a runner
  // facing right gets 5 and one facing left gets -5; a character that is not running keeps its
  // speed.
  if (characterManager && characterManager->isRunning)
    characterManager->speed = CharacterManager::FacingRight() ? characterManager->speedX : -characterManager->speedX;
}

void AnimationEventsHandler::PlaySound(std::string typeOfSound) {
  if (soundEventsHandler) soundEventsHandler->PlaySound(std::move(typeOfSound));
}

void AnimationEventsHandler::SwordSwing(std::string typeOfSword) {
  if (soundEventsHandler) soundEventsHandler->PlaySwordSwing(std::move(typeOfSword));
}

// Used for the dash, for which the sound handler's PlaySound has no group. The sound switch still
// applies, because that handler mutes the registry's players themselves.
void AnimationEventsHandler::PlayFromRegistry(const std::string& name) {
  if (AudioManager* registry = AudioManager::Instance())
    registry->Play(name);
  else
    log().Warning("AnimationEventsHandler: no sound registry for " + name);
}

ENGINE_OPERATIONS(AnimationEventsHandler) {
  ops.Add(anim_events::kAnimIsStarted, &AnimationEventsHandler::AnimIsStarted);
  ops.Add(anim_events::kAnimIsFinished, &AnimationEventsHandler::AnimIsFinished);
  ops.Add(anim_events::kAttackMovement, &AnimationEventsHandler::AttackMovement);
  ops.Add(anim_events::kApplyAttackJumpForce, &AnimationEventsHandler::ApplyAttackJumpForce);
  ops.Add(anim_events::kApplyDamage, &AnimationEventsHandler::ApplyDamage);
  ops.Add(anim_events::kCameraShake, &AnimationEventsHandler::CameraShake);
  ops.Add(anim_events::kApplyDashForce, &AnimationEventsHandler::ApplyDashForce);
  ops.Add(anim_events::kMoveAfterDash, &AnimationEventsHandler::MoveAfterDash);
  ops.Add(anim_events::kPlaySound, &AnimationEventsHandler::PlaySound);
  ops.Add(anim_events::kSwordSwing, &AnimationEventsHandler::SwordSwing);
}
