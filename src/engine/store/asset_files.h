#pragma once
// Reads the files shipped with the game (language files, data tables, settings) from the assets
// folder, by a path relative to it. The folder is opened once, when the reader is made (it may
// itself be a link, as in the build tree); every read walks down from it one name at a time,
// never following a link, and reads the file it opened. So no name can reach outside, not even
// through a folder swapped for a link meanwhile: `..` components, absolute paths, backslashes,
// NUL characters and links inside the folder fail like a missing file.

#include <memory>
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
  class Folder;

  Log& log() const;
  // A descriptor of the regular file at `relativePath` below the root, or -1 with `why` filled.
  int OpenInside(std::string_view relativePath, std::string& why) const;

  std::string root_;
  // The open assets folder, shared by copies of this reader; none when it could not be opened.
  std::shared_ptr<const Folder> folder_;
  Log* log_;
};

}  // namespace engine
