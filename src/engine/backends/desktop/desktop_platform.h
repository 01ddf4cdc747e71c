#pragma once
// The desktop's platform: an SDL window (or none, headless), SDL's audio device, preferences and
// saves in the data folder, the assets folder found next to the executable, the process locale
// and xdg-open. The run's log is written into the data folder as well. The game services are the
// online ones when an address is given (option or installation settings), else the local ones.

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/desktop/desktop_shell.h"
#include "engine/platform/platform.h"

namespace engine {

struct DesktopPlatformOptions {
  std::string dataDir;    // empty: the user's data folder
  std::string assetsDir;  // the folder of shipped files (see FindAssetsDir)
  bool headless = false;  // no window, no sound device, no opener
  std::vector<std::string> arguments;  // the command line, for the services (--offline)
  std::string servicesUrl;  // the online game services; empty: as the installation settings say
  std::string startLine;  // the run's first line in the log, written once the log file is open
  DesktopShellOptions shell;
};

// Fills the platform; `shell` holds the window once the game has opened it, and stays null when
// none could be opened (the game then runs headless, after a log line) or none was asked for.
Platform DesktopPlatform(Engine& engine, const DesktopPlatformOptions& options, std::unique_ptr<DesktopShell>& shell);

}  // namespace engine
