#include "combat/animation_events_handler.h"

#include "audio/audio_manager.h"
#include "audio/gameplay_sound_events_handler.h"
#include "combat/attack_system.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/match_master_object.h"
#include "engine/core/engine.h"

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
  if (engine::GameObject* master = MatchMasterObject(engine())) camShake = master->GetComponent<::CameraShake>();
  if (DashParticles) DashParticles->SetActive(false);
}

void AnimationEventsHandler::AnimIsStarted() { animationIsFinished = false; }

void AnimationEventsHandler::AnimIsFinished() { animationIsFinished = true; }

void AnimationEventsHandler::AttackMovement(int value) {
  if (AttackSystem* system = Controller(log(), "AttackMovement")) system->applyAttackStepForce = value == 1;
}

void AnimationEventsHandler::ApplyAttackJumpForce() {
  if (AttackSystem* system = Controller(log(), "ApplyAttackJumpForce")) system->ApplyAttackJumpForce();
}

void AnimationEventsHandler::ApplyDamage() {
  if (AttackSystem* system = Controller(log(), "ApplyDamage")) system->ApplyDamage();
}

void AnimationEventsHandler::CameraShake() {
  if (camShake)
    camShake->Shake(kEventShakeAmount, kEventShakeSeconds);
  else
    log().Warning("AnimationEventsHandler: no CameraShake on the match master's object");
}

void AnimationEventsHandler::ApplyDashForce(int applyForce) {
  if (applyForce == 2) {
    if (AttackSystem* system = Controller(log(), "ApplyDashForce")) system->applyEvasionStepForce = true;
    if (DashParticles) DashParticles->SetActive(true);
    PlayFromRegistry("Dash");
    evasionMove = true;
  } else if (applyForce == 1) {
    if (characterManager) characterManager->applyDashForce = true;
    if (DashParticles) DashParticles->SetActive(true);
    PlayFromRegistry("Dash");
  } else {
    if (characterManager) characterManager->applyDashForce = false;
    if (AttackSystem* system = AttackSystem::Instance()) system->applyEvasionStepForce = false;
  }
}

void AnimationEventsHandler::MoveAfterDash() {
  if (evasionMove) {
    if (characterManager) characterManager->Flip();
    evasionMove = false;
  }
  if (DashParticles) DashParticles->SetActive(false);
  if (characterManager && characterManager->isRunning)
    characterManager->speed = CharacterManager::FacingRight() ? characterManager->speedX : -characterManager->speedX;
}

void AnimationEventsHandler::PlaySound(std::string typeOfSound) {
  if (soundEventsHandler) soundEventsHandler->PlaySound(std::move(typeOfSound));
}

void AnimationEventsHandler::SwordSwing(std::string typeOfSword) {
  if (soundEventsHandler) soundEventsHandler->PlaySwordSwing(std::move(typeOfSword));
}

void AnimationEventsHandler::PlayFromRegistry(const std::string& name) {
  if (AudioManager* registry = AudioManager::Instance())
    registry->Play(name);
  else
    log().Warning("AnimationEventsHandler: no sound registry for " + name);
}

ENGINE_OPERATIONS(AnimationEventsHandler) {
  ops.Add("AnimIsStarted", &AnimationEventsHandler::AnimIsStarted);
  ops.Add("AnimIsFinished", &AnimationEventsHandler::AnimIsFinished);
  ops.Add("AttackMovement", &AnimationEventsHandler::AttackMovement);
  ops.Add("ApplyAttackJumpForce", &AnimationEventsHandler::ApplyAttackJumpForce);
  ops.Add("ApplyDamage", &AnimationEventsHandler::ApplyDamage);
  ops.Add("CameraShake", &AnimationEventsHandler::CameraShake);
  ops.Add("ApplyDashForce", &AnimationEventsHandler::ApplyDashForce);
  ops.Add("MoveAfterDash", &AnimationEventsHandler::MoveAfterDash);
  ops.Add("PlaySound", &AnimationEventsHandler::PlaySound);
  ops.Add("SwordSwing", &AnimationEventsHandler::SwordSwing);
}
