#pragma once
// The files shipped with the game as an engine facility: behaviours reach the reader with
// ShippedFiles::Of(engine) and start reads by a path relative to the assets folder. A read is a
// request polled until done: local files (desktop, headless) are read at once, the browser's are
// fetched and finish in a later frame. The shell installs the reader over the folder it found
// (or the one `--assets-dir` names); no path ever reaches outside that folder.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/store/asset_files.h"
#include "engine/store/asset_request.h"

namespace engine {

// Where the reads go: a folder on disk, or the browser's fetch.
class AssetLoader {
 public:
  virtual ~AssetLoader() = default;
  virtual AssetRequest Read(std::string_view relativePath) = 0;
  // The assets folder, when the files are local; empty otherwise.
  virtual std::string Root() const { return {}; }
};

// Files in a folder on this machine, read through AssetFiles (confined to the folder).
class LocalAssetLoader : public AssetLoader {
 public:
  explicit LocalAssetLoader(std::string root, Log* log = nullptr) : files_(std::move(root), log) {}
  AssetRequest Read(std::string_view relativePath) override { return files_.Read(relativePath); }
  std::string Root() const override { return files_.Root(); }
  const AssetFiles& files() const { return files_; }

 private:
  AssetFiles files_;
};

class ShippedFiles : public EngineSystem {
 public:
  explicit ShippedFiles(std::unique_ptr<AssetLoader> loader) : loader_(std::move(loader)) {}

  // The engine's reader; when the shell installed none, one over the assets folder found next to
  // the executable.
  static ShippedFiles& Of(Engine& engine);
  // Replaces the engine's reader (shells, before the first scene opens).
  static ShippedFiles& Install(Engine& engine, std::unique_ptr<AssetLoader> loader);
  // A local reader over `assetsDir` that logs to the engine's log.
  static ShippedFiles& InstallFolder(Engine& engine, const std::string& assetsDir);

  // Starts reading the whole file ("Languages/en_US.json"); a failed read logs one line.
  AssetRequest Read(std::string_view relativePath) { return loader_->Read(relativePath); }
  std::string Root() const { return loader_->Root(); }
  AssetLoader& loader() { return *loader_; }

 private:
  std::unique_ptr<AssetLoader> loader_;
};

}  // namespace engine
