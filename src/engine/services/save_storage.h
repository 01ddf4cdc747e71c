#pragma once
// Where the player's saves live on this platform, beyond the preferences store itself: whether
// the platform keeps them for good, asking it to, and handing a save export to the player and
// taking one back. The desktop keeps its saves in a file and writes exports into the data
// folder's `exports/`; the browser asks for persistent storage, downloads exports and shows
// their code (backends/web); tests and bots keep everything in memory.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

enum class StoragePersistence {
  Unknown,     // not known yet (the browser has not answered)
  Persistent,  // kept until the player deletes it
  BestEffort,  // the platform may delete it (storage pressure, a week unvisited)
};

// A save export the player should keep: the file's text and its short code.
struct SaveExportText {
  std::string fileText;
  std::string code;
};

// A save the player may pick for an import: the file's name and when it was last written
// (seconds since 1970).
struct SaveImportFile {
  std::string name;
  std::int64_t modified = 0;
};

// The name an export file starts with, after the time it was made, so exports sort by age:
// steelwave-save-20261225-013000.
std::string SaveExportFileStem();

class SaveStorageBackend {
 public:
  virtual ~SaveStorageBackend() = default;
  virtual StoragePersistence Persistence() const = 0;
  // Asks the platform to keep the saves; the answer may come frames later.
  virtual void RequestPersistence(Log& log) = 0;
  // Hands the export to the player. Returns where it went, for the player to read (a file's
  // path, a download's name), or an empty string (after a log line) when it could not.
  virtual std::string DeliverExport(const SaveExportText& save, Log& log) = 0;
  // Asks the player for a save to import; `done` receives its text (empty: none was given), in
  // this frame or a later one, on the main thread.
  virtual void RequestImport(std::function<void(std::string)> done, Log& log) = 0;
  // The saves the player may pick from, newest first, where the platform keeps them itself (the
  // desktop's exports folder); empty where the platform asks the player instead.
  virtual std::vector<SaveImportFile> ListImports(Log& /*log*/) { return {}; }
  // The text of one listed save; false (after a log line) when it cannot be read.
  virtual bool ReadImport(const std::string& /*name*/, std::string& /*text*/, Log& /*log*/) { return false; }
  // Offers to install the game on the device where the platform can (the browser's "add to
  // home screen"); at most once, however often it is called.
  virtual void OfferInstall(Log& /*log*/) {}
};

// Tests and bots: exports kept in memory, imports answered with a text set beforehand.
class MemorySaveStorage : public SaveStorageBackend {
 public:
  StoragePersistence Persistence() const override { return persistence_; }
  void RequestPersistence(Log& log) override;
  std::string DeliverExport(const SaveExportText& save, Log& log) override;
  void RequestImport(std::function<void(std::string)> done, Log& log) override;
  void OfferInstall(Log& log) override;

  // What the platform answers to a request.
  void grantOnRequest(bool grant) { grant_ = grant; }
  // The text the next import gets (empty: the player gave none).
  void nextImport(std::string text) { nextImport_ = std::move(text); }
  const std::vector<SaveExportText>& exports() const { return exports_; }
  int persistenceRequests() const { return requests_; }
  int installOffers() const { return installOffers_; }

 private:
  StoragePersistence persistence_ = StoragePersistence::BestEffort;
  bool grant_ = true;
  std::string nextImport_;
  std::vector<SaveExportText> exports_;
  int requests_ = 0;
  int installOffers_ = 0;
};

// The desktop: saves are a file of the data folder (persistent); an export is a new file in
// `<dataDir>/exports/`, and the player picks the file to import from those there (RequestImport
// alone takes the newest). The folder is opened without following a link and every file in it
// relative to the open folder, never through a link and only when it is a plain file, so that
// nothing outside the data folder is read or written, even when names are swapped meanwhile.
class FolderSaveStorage : public SaveStorageBackend {
 public:
  static constexpr const char* kExportsFolder = "exports";
  explicit FolderSaveStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  StoragePersistence Persistence() const override { return StoragePersistence::Persistent; }
  void RequestPersistence(Log&) override {}
  std::string DeliverExport(const SaveExportText& save, Log& log) override;
  void RequestImport(std::function<void(std::string)> done, Log& log) override;
  // Files dated in the future come last, so that a wrong clock does not pick the default.
  std::vector<SaveImportFile> ListImports(Log& log) override;
  bool ReadImport(const std::string& name, std::string& text, Log& log) override;

  std::string ExportsDir() const { return dataDir_ + "/" + kExportsFolder; }

  // Tests: runs after the folder is open and before a file in it is, to swap names meanwhile.
  void beforeOpeningFile(std::function<void(const std::string& name)> hook) { beforeOpeningFile_ = std::move(hook); }

 private:
  // The exports folder, open (a descriptor), or -1 after a log line; made first when `create`.
  int OpenExportsFolder(bool create, Log& log) const;

  std::string dataDir_;
  std::function<void(const std::string& name)> beforeOpeningFile_;
};

class SaveStorage : public EngineSystem {
 public:
  explicit SaveStorage(std::unique_ptr<SaveStorageBackend> backend) : backend_(std::move(backend)) {}

  // The engine's save storage; the in-memory one when the shell installed none.
  static SaveStorage& Of(Engine& engine);
  static SaveStorage& Install(Engine& engine, std::unique_ptr<SaveStorageBackend> backend);

  StoragePersistence Persistence() const { return backend_->Persistence(); }
  // Asks once per run for storage the platform keeps (after the first purchase or the first
  // finished match); nothing when the saves are kept already.
  void RequestPersistence(Engine& engine);
  std::string DeliverExport(Engine& engine, const SaveExportText& save) { return backend_->DeliverExport(save, engine.log()); }
  // `done` runs at the end of a frame (never inside the caller), with the text the player gave.
  void RequestImport(Engine& engine, std::function<void(std::string)> done);
  void OfferInstall(Engine& engine) { backend_->OfferInstall(engine.log()); }

  SaveStorageBackend& backend() { return *backend_; }

  void EndFrame(Engine& engine) override;

 private:
  std::unique_ptr<SaveStorageBackend> backend_;
  std::deque<std::function<void()>> answers_;
  bool requested_ = false;
};

}  // namespace engine
