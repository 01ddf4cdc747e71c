#pragma once
// Runs a piece of work in a forked child that is killed with SIGKILL the moment the work returns,
// before anything else can run (no exit handler, no destructor, no further frame), so that a test
// can look at what the disk kept.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace engine::testing {

// True when the child did `work` and died of the kill. The child exits instead (and this is
// false) when `work` returns false: its set-up did not hold.
inline bool KilledRightAfter(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (!work()) ::_exit(3);
    ::raise(SIGKILL);
    ::_exit(4);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace engine::testing
