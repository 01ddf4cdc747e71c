#pragma once
// Where tests leave files to be looked at (screenshots, sounds): STEELWAVE_SCREENSHOT_DIR when it
// is set, else a fresh folder of this run under the system's temporary folder. The folder is made
// when first asked for, so a test never depends on one that only some machine has.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

inline const std::filesystem::path& OutputFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    if (const char* chosen = std::getenv("STEELWAVE_SCREENSHOT_DIR"); chosen && *chosen) {
      std::filesystem::create_directories(chosen, ec);
      return std::filesystem::path(chosen);
    }
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "steelwave-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path(ec);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// A file of that name in the output folder.
inline std::string OutputPath(const std::string& file) { return (OutputFolder() / file).string(); }

}  // namespace testsupport
