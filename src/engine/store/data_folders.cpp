/*
 * Works out folder paths from the environment, the user database and the executable's location,
 * and probes the disk for the assets folder. DefaultDataDir falls from one source to the next
 * until one gives a usable base. FindAssetsDir checks the list from AssetsDirCandidates in order,
 * so the order of that list is the priority.
 */
#include "engine/store/data_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

#ifndef STEELWAVE_INSTALL_PREFIX
#define STEELWAVE_INSTALL_PREFIX "/usr/local"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "steelwave";

std::string HomeFromUserDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system sets no limit; 16384 bytes are used then.
  std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return {};
  }
  // The text lies in `buffer`, so it is copied into the returned string before the buffer goes.
  return found->pw_dir;
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

std::string DefaultDataDir(const EnvironmentLookup& env) {
  const std::string xdg = env("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return (fs::path(xdg) / kAppFolder).string();
  std::string home = env("HOME");
  if (home.empty()) home = HomeFromUserDatabase();
  if (home.empty()) return (fs::current_path() / ".steelwave").string();
  return (fs::path(home) / ".local" / "share" / kAppFolder).string();
}

bool EnsureDirectory(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // create_directories returns false for a folder that already exists, so the disk is asked
  // instead.
  return IsDirectory(dir);
}

std::string ExecutablePath() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

std::vector<std::string> AssetsDirCandidates(const std::string& exePath) {
  std::vector<std::string> candidates;
  if (!exePath.empty()) {
    std::error_code ec;
    fs::path exe = fs::absolute(exePath, ec);
    if (ec) exe = exePath;
    const fs::path dir = exe.parent_path();
    // For /opt/game/bin/steelwave the three are /opt/game/bin/assets, /opt/game/assets and
    // /opt/game/share/steelwave/assets.
    candidates.push_back((dir / "assets").lexically_normal().string());
    candidates.push_back((dir.parent_path() / "assets").lexically_normal().string());
    candidates.push_back(
        (dir.parent_path() / "share" / kAppFolder / "assets").lexically_normal().string());
  }
  const std::string configured =
      (fs::path(STEELWAVE_INSTALL_PREFIX) / "share" / kAppFolder / "assets").string();
  // An executable in <prefix>/bin has already produced this path, and it should be probed and
  // logged once.
  if (std::find(candidates.begin(), candidates.end(), configured) == candidates.end())
    candidates.push_back(configured);
  return candidates;
}

std::string FindAssetsDir(const std::string& exePath, const std::string& option) {
  if (!option.empty()) {
    if (!IsDirectory(option)) DefaultLog().Warning("Assets folder not found: " + option);
    // Returned even when it is not a folder, so a mistyped option does not quietly pick up other
    // assets.
    return option;
  }
  const std::vector<std::string> candidates = AssetsDirCandidates(exePath);
  for (const std::string& candidate : candidates)
    if (IsDirectory(candidate)) return candidate;
  std::string looked;
  for (const std::string& candidate : candidates)
    looked += (looked.empty() ? "" : ", ") + candidate;
  DefaultLog().Warning("No assets folder found; looked in " + looked);
  return {};
}

}  // namespace engine
