#pragma once
// A server started as root gives its rights away before it touches any outside input: to the
// user it is told, or it refuses to run unless told that root is meant.

#include <string>

namespace server {

// False with the reason when the process must not go on: root without `user` or `allowRoot`, or a
// user that does not exist or cannot be switched to. `newDataDir`, a data folder this start has
// just made, is handed to the user first; an existing folder is never re-owned (a mistyped
// --data-dir must not give a system folder away), so it must already be the user's to write.
bool DropPrivileges(const std::string& user, bool allowRoot, const std::string& newDataDir, std::string& error);

}  // namespace server
