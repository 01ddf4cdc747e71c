#pragma once
// Where the game's files live on the desktop: the user data folder (preferences, log, local
// leaderboard) and the read-only assets folder. The shells call these once at start and pass the
// folders on; `--data-dir` and `--assets-dir` override them.

#include <string>
#include <vector>

#include "engine/store/environment.h"

namespace engine {

// `$XDG_DATA_HOME/steelwave` when that variable holds an absolute path, else
// `$HOME/.local/share/steelwave` (the home folder from the user database when HOME is unset).
// Does not create the folder.
std::string DefaultDataDir(const EnvironmentLookup& env = ProcessEnvironment);

// Creates the folder and its parents; returns whether it exists as a folder afterwards.
bool EnsureDirectory(const std::string& dir);

// The running executable's path (from /proc/self/exe), or an empty string when unknown.
std::string ExecutablePath();

// Where the assets folder is looked for, in order, when no option names one:
//   1. `assets/` next to the executable            (an unpacked or copied build)
//   2. `assets/` one level above the executable    (a build tree inside the source tree)
//   3. `<exe dir>/../share/steelwave/assets`        (installed: <prefix>/bin/steelwave)
//   4. `<STEELWAVE_INSTALL_PREFIX>/share/steelwave/assets` (the configured prefix, /usr/local)
std::vector<std::string> AssetsDirCandidates(const std::string& exePath);

// A non-empty `option` wins (a line is logged if it is not a folder); otherwise the first
// candidate above that is a folder. Returns an empty string, after one log line, when none is.
std::string FindAssetsDir(const std::string& exePath, const std::string& option = {});

}  // namespace engine
