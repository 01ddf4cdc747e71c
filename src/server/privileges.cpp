/*
 * Gives up root for a named user at start, or says why it cannot. A process without root passes at
 * once; otherwise the user is looked up and the new folder handed over while root can still do it,
 * and only then are the rights dropped.
 */
#include "server/privileges.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace server {

bool DropPrivileges(const std::string& user, bool allowRoot, const std::string& newDataDir, std::string& error) {
  if (::geteuid() != 0) return true;
  if (user.empty()) {
    if (allowRoot) return true;
    error = "steelwave-server does not run as root: start it as another user, give --user NAME, or --allow-root";
    return false;
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) {
    error = "No user " + user + " to run as";
    return false;
  }
  if (found->pw_uid == 0) {
    error = "--user names root; use --allow-root to run as root";
    return false;
  }
  if (!newDataDir.empty() && ::chown(newDataDir.c_str(), found->pw_uid, found->pw_gid) != 0) {
    error = "Cannot hand the data folder " + newDataDir + " to the user " + user;
    return false;
  }
  // The uid goes last: without root the process could no longer change its groups.
  if (::setgroups(0, nullptr) != 0 || ::setgid(found->pw_gid) != 0 || ::setuid(found->pw_uid) != 0) {
    error = "Cannot switch to the user " + user;
    return false;
  }
  // Success here is the failure: it proves that root can be regained.
  if (::setuid(0) == 0) {
    error = "Root rights could be taken back after switching to " + user;
    return false;
  }
  return true;
}

}  // namespace server
