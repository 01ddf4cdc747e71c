/*
 * Records the calls that animations make on a fighter, each as a text line with the engine time,
 * so tests can compare order and timing. The handlers are registered by name, and the notes go
 * into one list that tests read or clear.
 */
#include "fighter_test_world.h"

namespace fightertest {

std::vector<std::string> EventJournal::Lines() const {
  std::vector<std::string> out;
  for (const Entry& e : entries) out.push_back(e.line);
  return out;
}

// Gives the first match only; -1 means the line was never noted, as engine time does not go below
// zero.
double EventJournal::TimeOf(const std::string& line) const {
  for (const Entry& e : entries)
    if (e.line == line) return e.time;
  return -1.0;
}

void EventJournal::Note(std::string line) { entries.push_back({std::move(line), engine().time().time()}); }

ENGINE_OPERATIONS(EventJournal) {
  ops.Add("AnimIsStarted", &EventJournal::AnimIsStarted);
  ops.Add("AnimIsFinished", &EventJournal::AnimIsFinished);
  ops.Add("AttackMovement", &EventJournal::AttackMovement);
  ops.Add("ApplyAttackJumpForce", &EventJournal::ApplyAttackJumpForce);
  ops.Add("ApplyDamage", &EventJournal::ApplyDamage);
  ops.Add("CameraShake", &EventJournal::CameraShake);
  ops.Add("ApplyDashForce", &EventJournal::ApplyDashForce);
  ops.Add("MoveAfterDash", &EventJournal::MoveAfterDash);
  ops.Add("PlaySound", &EventJournal::PlaySound);
  ops.Add("SwordSwing", &EventJournal::SwordSwing);
  ops.Add("setParry", &EventJournal::setParry);
}

}  // namespace fightertest
