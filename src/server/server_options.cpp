/*
 * Turns the command line into ServerOptions or an error text for the user. One pass over the
 * arguments fills a local copy that starts from the defaults; a lambda fetches the values and
 * Number checks the numeric ones. The caller's options are written only when everything has
 * passed, so a failed parse leaves them as they were. An option given twice keeps its last value.
 */
#include "server/server_options.h"

#include <charconv>
#include <string_view>

namespace server {

namespace {

// The whole text must be a number from low to high, both included; "", "80x", "+80" and a value
// too large for T are refused, and `out` is then left alone. T is deduced from the bounds and
// `out` together, so their types must agree, hence the casts at the calls.
template <typename T>
bool Number(std::string_view text, T low, T high, T& out) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

bool ParseServerOptions(int argc, const char* const* argv, ServerOptions& out, std::string& error) {
  ServerOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Holds `i` by reference: taking the value also moves the loop past it. An option that ends
    // the line is refused here.
    const auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so an unknown option after --help is still an error.
      o.help = true;
    } else if (arg == "--listen") {
      if (!value(o.listen)) return false;
    } else if (arg == "--port") {
      if (!value(text)) return false;
      if (!Number(text, 0, 65535, o.port)) {
        error = "--port takes 0 to 65535";
        return false;
      }
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (arg == "--database") {
      if (!value(o.database)) return false;
      // Narrower than OpenPostgres: the key=value form is refused here.
      if (!o.database.starts_with("postgresql://") && !o.database.starts_with("postgres://")) {
        error = "--database takes a postgresql:// address (SQLite is the default, in --data-dir)";
        return false;
      }
    } else if (arg == "--web-origin") {
      if (!value(o.webOrigin)) return false;
      if (!o.webOrigin.starts_with("https://") && !o.webOrigin.starts_with("http://")) {
        error = "--web-origin is an origin such as https://play.example.org";
        return false;
      }
    } else if (arg == "--assets-dir") {
      if (!value(o.assetsDir)) return false;
    } else if (arg == "--user") {
      if (!value(o.user)) return false;
    } else if (arg == "--allow-root") {
      o.allowRoot = true;
    } else if (arg == "--behind-proxy") {
      o.behindProxy = true;
    } else if (arg == "--workers") {
      if (!value(text)) return false;
      // A negative count cannot be typed, which leaves it free to mean one worker per core in
      // main; 0 means none.
      if (!Number(text, 0, 256, o.workers)) {
        error = "--workers takes 0 to 256";
        return false;
      }
    } else if (arg == "--no-http") {
      o.noHttp = true;
    } else if (arg == "--verify-one") {
      o.verifyOne = true;
    } else if (arg == "--max-frames") {
      if (!value(text)) return false;
      // The ceiling is 21600000 frames, a hundred times the default in the usage text. It fits an
      // int, which RunReplay relies on when it narrows the limit.
      if (!Number(text, std::int64_t(1), std::int64_t(100) * 3600 * 60, o.maxFrames)) {
        error = "--max-frames takes a positive number of frames";
        return false;
      }
    } else if (arg == "--max-replay-bytes") {
      if (!value(text)) return false;
      // Given in bytes; 64 << 20 is 67108864.
      if (!Number(text, std::size_t(1), std::size_t(64) << 20, o.maxReplayBytes)) {
        error = "--max-replay-bytes takes 1 to 64 MB";
        return false;
      }
    } else {
      error = "Unknown option " + std::string(arg) + " (see --help)";
      return false;
    }
  }
  // Checked after the loop because the two options may come in either order.
  if (o.noHttp && o.workers == 0) {
    error = "--no-http with --workers 0 would do nothing";
    return false;
  }
  out = o;
  return true;
}

// The defaults quoted here are plain text, so a changed default in ServerOptions has to be changed
// here as well.
std::string ServerUsage() {
  return "Usage: steelwave-server [options]\n"
         "The Steelwave game-services server: sign-in, leaderboards, replay verification.\n"
         "Plain HTTP only: put an HTTPS reverse proxy in front of it.\n\n"
         "  --listen ADDR         address to listen on (default 127.0.0.1)\n"
         "  --port N              port (default 8787; 0 picks a free one)\n"
         "  --data-dir DIR        data folder with the SQLite database (default\n"
         "                        $XDG_DATA_HOME/steelwave-server)\n"
         "  --database URL        a postgresql:// database instead of SQLite\n"
         "  --web-origin ORIGIN   the one origin browsers may call from (CORS)\n"
         "  --behind-proxy        take the caller's address from X-Forwarded-For\n"
         "  --workers N           verification workers (default: one per core; 0: none)\n"
         "  --no-http             run verification workers only\n"
         "  --assets-dir DIR      the game's assets (default: found next to the program)\n"
         "  --max-frames N        longest match verified, in frames (default 216000)\n"
         "  --max-replay-bytes N  largest replay taken (default 8 MB)\n"
         "  --user NAME           started as root: run as this user\n"
         "  --allow-root          run as root all the same\n";
}

}  // namespace server
