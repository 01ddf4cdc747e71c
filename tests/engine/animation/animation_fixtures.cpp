/*
 * Registers the journal's methods under the names that clips use, so an animation event can find
 * its method by string.
 */
#include "animation_fixtures.h"

namespace animtest {

ENGINE_OPERATIONS(EventJournal) {
  ops.Add("Hit", &EventJournal::Hit);
  ops.Add("Mark", &EventJournal::Mark);
  ops.Add("Start0", &EventJournal::Start0);
  ops.Add("Footstep", &EventJournal::Footstep);
  ops.Add("Shake", &EventJournal::Shake);
  ops.Add("PlaySound", &EventJournal::PlaySound);
  ops.Add("HideSelf", &EventJournal::HideSelf);
}

}  // namespace animtest
