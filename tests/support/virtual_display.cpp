/*
 * Makes sure the process has an X display. A non-empty DISPLAY is kept; otherwise Xvfb is started,
 * and DISPLAY is set from the number it writes to a pipe. Ensure keeps the outcome in one static
 * Server, so later calls return the first answer, and Reason has text only after a failed Ensure.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace engine {

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
// Limits each poll, so it is the wait for the next byte, not for the whole number.
constexpr int kStartTimeoutMs = 10000;

struct Server {
  pid_t pid = 0;
  bool tried = false;
  bool ok = false;
  std::string reason;
  ~Server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Reaps the child, so exit waits until the server has gone.
      waitpid(pid, nullptr, 0);
    }
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

bool Start(Server& server) {
  if (access(kXvfb, X_OK) != 0) {
    server.reason = "no DISPLAY and no Xvfb; run under xvfb-run";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    server.reason = "no pipe for Xvfb";
    return false;
  }
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {kXvfb, "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child needs only the write end, which it inherits under the same number as passed in argv.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The server must hold none of the test's own streams: a test runner waits for them to close.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawn(&server.pid, kXvfb, &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go, or a server that dies early would never show as
  // end of file below.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    server.pid = 0;
    server.reason = "Xvfb did not start";
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, kStartTimeoutMs) > 0) {
    char c = 0;
    // "99" and a newline give ":99"; end of file or a read error also ends the loop.
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // The pid stays set here, so the destructor still stops a server that started but stayed silent.
  if (number.empty()) {
    server.reason = "Xvfb did not report a display";
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}
}  // namespace

bool VirtualDisplay::Ensure() {
  Server& server = TheServer();
  if (!server.tried) {
    // Set before the attempt, so a failed start is not repeated by every test that asks.
    server.tried = true;
    const char* display = std::getenv("DISPLAY");
    server.ok = (display && *display) || Start(server);
  }
  return server.ok;
}

const std::string& VirtualDisplay::Reason() { return TheServer().reason; }

}  // namespace engine
