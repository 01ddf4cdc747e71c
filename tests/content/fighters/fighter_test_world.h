#pragma once
// A headless world holding one rigged fighter with its controller, and a journal of the animation
// events its clips fire, for the fighters' tests.

#include <memory>
#include <string>
#include <vector>

#include "content/fighters/fighter_rig.h"
#include "engine/animation/animator.h"
#include "engine/backends/headless/test_world.h"
#include "engine/core/behaviour.h"
#include "engine/render/render_system.h"

namespace fightertest {

// Records every animation event the fighters' clips call, with its argument and the time.
class EventJournal : public engine::Behaviour {
  ENGINE_COMPONENT(EventJournal)

 public:
  struct Entry {
    std::string line;
    double time;
  };
  std::vector<Entry> entries;

  std::vector<std::string> Lines() const;
  // Seconds of game time of the first entry of that line, or -1.
  double TimeOf(const std::string& line) const;

  void Note(std::string line);
  void AnimIsStarted() { Note("AnimIsStarted"); }
  void AnimIsFinished() { Note("AnimIsFinished"); }
  void AttackMovement(int value) { Note("AttackMovement " + std::to_string(value)); }
  void ApplyAttackJumpForce() { Note("ApplyAttackJumpForce"); }
  void ApplyDamage() { Note("ApplyDamage"); }
  void CameraShake() { Note("CameraShake"); }
  void ApplyDashForce(int value) { Note("ApplyDashForce " + std::to_string(value)); }
  void MoveAfterDash() { Note("MoveAfterDash"); }
  void PlaySound(const std::string& sound) { Note("PlaySound " + sound); }
  void SwordSwing(const std::string& sword) { Note("SwordSwing " + sword); }
  void setParry() { Note("setParry"); }
};

struct RiggedFighter {
  engine::Animator* animator = nullptr;
  EventJournal* journal = nullptr;
  content::fighters::FighterRig rig;
};

// Builds the scene: one fighter of the style under "Fighter" with the controller on its "Body".
inline RiggedFighter BuildRiggedFighter(engine::TestWorld& world, const content::fighters::RigStyle& style,
                                        std::shared_ptr<const engine::AnimatorController> controller) {
  RiggedFighter f;
  world.Build([&](engine::Engine& e) {
    engine::GameObject* root = e.CreateObject("Fighter");
    f.rig = content::fighters::BuildFighterRig(e, root, style);
    f.animator = f.rig.body->AddComponent<engine::Animator>(controller);
    world.engine().operations().Register<EventJournal>();
    f.journal = f.rig.body->AddComponent<EventJournal>();
  });
  return f;
}

}  // namespace fightertest
