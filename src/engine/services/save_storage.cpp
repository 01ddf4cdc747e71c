/*
 * Hands save exports to the player and takes imports back through a backend that works either in
 * memory or on an exports folder. SaveStorage is the engine system in front of it: it forwards
 * requests and, for imports, gives the backend a callback that only queues the answer in answers_.
 * EndFrame later runs that queue, so the caller's callback stays out of the call that asked, even
 * though both backends here answer at once.
 */
#include "engine/services/save_storage.h"

#include <ctime>
#include <filesystem>

#include "engine/store/data_folders.h"
#include "engine/store/file_ops.h"
#include "engine/store/preferences_export.h"

namespace engine {

std::string SaveExportFileStem() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  // The stamp is 8 digits, a dash and 6 digits: 15 characters plus the terminator, well within the
  // 32 bytes.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("steelwave-save-") + stamp;
}

void MemorySaveStorage::RequestPersistence(Log& log) {
  ++requests_;
  // A refusal leaves persistence_ as it was, while the request is counted either way.
  if (grant_) persistence_ = StoragePersistence::Persistent;
  log.Info(grant_ ? "Saves: kept for good (in memory)" : "Saves: the platform may still delete them (in memory)");
}

std::string MemorySaveStorage::DeliverExport(const SaveExportText& save, Log& log) {
  exports_.push_back(save);
  log.Info("Saves: export kept in memory");
  // The number is the count after this export, so the first one returns "memory (1)".
  return "memory (" + std::to_string(exports_.size()) + ")";
}

void MemorySaveStorage::RequestImport(std::function<void(std::string)> done, Log&) { done(nextImport_); }

void MemorySaveStorage::OfferInstall(Log& log) {
  if (installOffers_ > 0) return;
  ++installOffers_;
  log.Info("Saves: installing the game offered");
}

std::string FolderSaveStorage::DeliverExport(const SaveExportText& save, Log& log) {
  const std::string dir = ExportsDir();
  if (!EnsureDirectory(dir)) {
    log.Warning("Save export failed: cannot create the folder " + dir);
    return {};
  }
  std::string error;
  const std::string path = WriteNumberedFile(dir + "/" + SaveExportFileStem(), save.fileText, error, SystemFileOps(), ".json");
  // An empty path is the sign of failure; the reason is then in error.
  if (path.empty()) {
    log.Warning("Save export failed (" + error + ")");
    return {};
  }
  log.Info("Save exported to " + path);
  return path;
}

// Calls done once on every way out, before returning: with the file's text, with an empty string,
// or with an oversized text.
void FolderSaveStorage::RequestImport(std::function<void(std::string)> done, Log& log) {
  const std::string dir = ExportsDir();
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path newest;
  fs::file_time_type newestTime{};
  // If the folder does not exist, the error code form yields an end iterator: the loop is skipped
  // and the import ends at the empty check below.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    // Only plain files: a link could point anywhere on the machine.
    if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
    const fs::file_time_type time = entry.last_write_time(ec);
    if (ec) continue;
    // Equal times are settled by the greater path, so the choice does not depend on the order in
    // which the folder is listed.
    if (newest.empty() || time > newestTime || (time == newestTime && entry.path() > newest)) {
      newest = entry.path();
      newestTime = time;
    }
  }
  if (newest.empty()) {
    log.Warning("Save import: no file in " + dir);
    done({});
    return;
  }
  std::string text;
  switch (ReadFileUpTo(newest.string(), kMaxExportBytes, text)) {
    case FileRead::Done:
      log.Info("Save import: reading " + newest.string());
      done(std::move(text));
      return;
    case FileRead::TooLarge:
      // Handed on as an oversized text, so the reader refuses it for what it is.
      log.Warning("Save import: " + newest.string() + " is too large to be a save");
      done(std::string(kMaxExportBytes + 1, ' '));
      return;
    case FileRead::Missing:
    case FileRead::Unreadable:
      log.Warning("Save import: " + newest.string() + " cannot be read");
      done({});
      return;
  }
}

// The in-memory system added here on first use stays in the engine; a later Install finds it and
// swaps its backend.
SaveStorage& SaveStorage::Of(Engine& engine) {
  if (SaveStorage* storage = engine.GetSystem<SaveStorage>()) return *storage;
  return *engine.AddSystem<SaveStorage>(std::make_unique<MemorySaveStorage>());
}

SaveStorage& SaveStorage::Install(Engine& engine, std::unique_ptr<SaveStorageBackend> backend) {
  if (SaveStorage* storage = engine.GetSystem<SaveStorage>()) {
    // Only the backend changes: references from Of stay valid, and queued answers and requested_
    // carry over. The new backend must not be null, as it is used unchecked.
    storage->backend_ = std::move(backend);
    return *storage;
  }
  return *engine.AddSystem<SaveStorage>(std::move(backend));
}

void SaveStorage::RequestPersistence(Engine& engine) {
  if (requested_ || backend_->Persistence() == StoragePersistence::Persistent) return;
  // Set before asking and not cleared afterwards, so a refusal is not followed by a second
  // request.
  requested_ = true;
  backend_->RequestPersistence(engine.log());
}

void SaveStorage::RequestImport(Engine& engine, std::function<void(std::string)> done) {
  backend_->RequestImport(
      [this, done = std::move(done)](std::string text) {
        // Holds this, so a backend that answers frames later needs the SaveStorage to be alive
        // still.
        answers_.push_back([done, text = std::move(text)] { done(text); });
      },
      engine.log());
}

void SaveStorage::EndFrame(Engine&) {
  // An answer may ask for another import; that one waits for the next frame.
  for (std::size_t pending = answers_.size(); pending > 0 && !answers_.empty(); --pending) {
    // Taken off the queue before it runs, because the answer may itself add to answers_.
    std::function<void()> answer = std::move(answers_.front());
    answers_.pop_front();
    answer();
  }
}

}  // namespace engine
