#pragma once
// The fighter's animation events: the clips call these at set frames to land blows, open and
// close the step and dash pushes, lift jumping attacks, shake the camera and play sounds. On the
// fighter's animated object, beside its animation controller.

#include <string>

#include "engine/core/behaviour.h"

class CameraShake;
class CharacterManager;
class GameplaySoundEventsHandler;

class AnimationEventsHandler : public engine::Behaviour {
  ENGINE_COMPONENT(AnimationEventsHandler)

 public:
  static constexpr float kEventShakeAmount = 0.1f;
  static constexpr float kEventShakeSeconds = 0.1f;

  bool animationIsFinished = false;
  engine::Ref<engine::GameObject> DashParticles;
  engine::Ref<GameplaySoundEventsHandler> soundEventsHandler;

  void AnimIsStarted();
  void AnimIsFinished();
  // 1 opens the current step's movement window; any other value closes it.
  void AttackMovement(int value);
  void ApplyAttackJumpForce();
  void ApplyDamage();
  void CameraShake();
  // A vocabulary::DashPush: the dash push on, the evasion push on, or (any other value) both off.
  void ApplyDashForce(int applyForce);
  // The end of a dash or an evasion.
  void MoveAfterDash();
  void PlaySound(std::string typeOfSound);
  void SwordSwing(std::string typeOfSword);

  void Start() override;

 private:
  void PlayFromRegistry(const std::string& name);

  bool evasionMove = false;
  engine::Ref<CharacterManager> characterManager;
  engine::Ref<::CameraShake> camShake;
};
