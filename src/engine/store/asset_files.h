#pragma once
// Reads the files shipped with the game (language files, data tables, settings) from the assets
// folder, by a path relative to it. No name can reach outside that folder: `..` components,
// absolute paths, backslashes, NUL characters and symlinks leading out fail like a missing file.

#include <string>
#include <string_view>

#include "engine/store/asset_request.h"

namespace engine {

class Log;

class AssetFiles {
 public:
  // `root` is the assets folder (see FindAssetsDir); an empty or missing root fails every read.
  // A null `log` means DefaultLog() at the time of each line.
  explicit AssetFiles(std::string root, Log* log = nullptr);

  // Starts reading the whole file at `relativePath` ("Languages/en_US.json"). On the desktop the
  // returned request is already done. A failed read writes one log line.
  AssetRequest Read(std::string_view relativePath) const;

  const std::string& Root() const { return root_; }

  // Whether `relativePath` is a name this reader accepts at all (before looking at the disk).
  static bool IsSafeRelativePath(std::string_view relativePath);

 private:
  Log& log() const;
  bool ResolveInside(std::string_view relativePath, std::string& resolved, std::string& why) const;

  std::string root_;
  Log* log_;
};

}  // namespace engine
