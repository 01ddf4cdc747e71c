#pragma once
// A server started as root gives its rights away before it touches any outside input: to the
// user it is told, or it refuses to run unless told that root is meant.

#include <string>

namespace server {

// False with the reason when the process must not go on: root without `user` or `allowRoot`, or a
// user that does not exist or cannot be switched to. Owns `dataDir` to the user before dropping.
bool DropPrivileges(const std::string& user, bool allowRoot, const std::string& dataDir, std::string& error);

}  // namespace server
