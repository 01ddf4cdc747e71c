#pragma once
// The command line of `steelwave-server`. With no options it serves on 127.0.0.1:8787 with a
// SQLite database in its data folder and verifies replays on every core.

#include <cstdint>
#include <string>

namespace server {

struct ServerOptions {
  std::string listen = "127.0.0.1";
  int port = 8787;
  std::string dataDir;   // empty: the default data folder
  std::string database;  // a postgresql:// address; empty: SQLite in the data folder
  std::string webOrigin;
  std::string assetsDir;
  std::string user;      // drop to this user when started as root
  bool allowRoot = false;
  bool behindProxy = false;
  int workers = -1;      // -1: one per core
  bool noHttp = false;   // verification workers only
  // The child mode that plays one replay from standard input.
  bool verifyOne = false;
  std::int64_t maxFrames = std::int64_t(60) * 60 * 60;
  std::size_t maxReplayBytes = std::size_t(8) << 20;
  bool help = false;
};

// False with the reason in error for an unknown option or a bad value.
bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& out, std::string& error);
std::string ServerUsage();

}  // namespace server
