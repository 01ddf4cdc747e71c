/*
 * Moves saves out of the game and back in through an exchangeable backend. One backend keeps
 * everything in memory; the other writes numbered JSON files to an exports folder inside the data
 * folder and imports the newest of them. The folder backend reaches its files through an open
 * descriptor of that folder, so the steps of one operation all act on the same folder. SaveStorage
 * stands in front as the engine system: it passes on at most one request for persistence and
 * queues imported texts, so callers receive them in EndFrame whenever the backend answers.
 */
#include "engine/services/save_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/store/data_folders.h"
#include "engine/store/file_ops.h"
#include "engine/store/preferences_export.h"

namespace engine {

// Local time to the second, largest unit first, so names sort by time. Two exports within one
// second get the same stem; DeliverExport tells them apart by number.
std::string SaveExportFileStem() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return std::string("steelwave-save-") + stamp;
}

void MemorySaveStorage::RequestPersistence(Log& log) {
  ++requests_;
  if (grant_) persistence_ = StoragePersistence::Persistent;
  log.Info(grant_ ? "Saves: kept for good (in memory)" : "Saves: the platform may still delete them (in memory)");
}

// The returned text is a label, not a path; it counts the exports kept so far, so the first is
// "memory (1)".
std::string MemorySaveStorage::DeliverExport(const SaveExportText& save, Log& log) {
  exports_.push_back(save);
  log.Info("Saves: export kept in memory");
  return "memory (" + std::to_string(exports_.size()) + ")";
}

// Calls back before returning, which is why SaveStorage puts the answer in its queue.
void MemorySaveStorage::RequestImport(std::function<void(std::string)> done, Log&) { done(nextImport_); }

void MemorySaveStorage::OfferInstall(Log& log) {
  if (installOffers_ > 0) return;
  ++installOffers_;
  log.Info("Saves: installing the game offered");
}

namespace {

constexpr int kMaxExportNumbers = 1000;

// Reads errno, so it has to run before another system call can change it; callers that close a
// descriptor first save errno and put it back.
std::string Failure(const char* step, const std::string& what) { return std::string(step) + " " + what + ": " + std::strerror(errno); }

// A name in the folder itself: no path, not the folder or its parent.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// A single write may take only part of the bytes: if 4096 of 10000 go out, the next round sends
// the remaining 5904. An interrupted call is repeated, and a result of zero counts as failure so
// the loop cannot spin. Failure leaves errno for the caller's message.
bool WriteWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

}  // namespace

// Returns a descriptor the caller must close, or -1. Without `create`, a missing folder is an
// ordinary answer and is not logged, as nothing may have been exported yet.
int FolderSaveStorage::OpenExportsFolder(bool create, Log& log) const {
  const std::string dir = ExportsDir();
  if (create && !EnsureDirectory(dataDir_)) {
    log.Warning("Saves: cannot create the folder " + dataDir_);
    return -1;
  }
  const int data = ::open(dataDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (data < 0) {
    if (errno != ENOENT || create) log.Warning("Saves: " + Failure("cannot open", dataDir_));
    return -1;
  }
  // Something already there under the name is accepted for now; the open below decides whether it
  // is a real folder.
  if (create && ::mkdirat(data, kExportsFolder, 0755) != 0 && errno != EEXIST) {
    log.Warning("Saves: " + Failure("cannot create the folder", dir));
    ::close(data);
    return -1;
  }
  const int exports = ::openat(data, kExportsFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // Closing `data` may change errno, and the branches below choose their message by the reason the
  // open failed.
  const int openError = errno;
  ::close(data);
  if (exports < 0) {
    errno = openError;
    if (errno == ELOOP || errno == ENOTDIR)
      log.Warning("Saves: " + dir + " is a link or not a folder; it is not used, so saves stay in the data folder");
    else if (errno != ENOENT || create)
      log.Warning("Saves: " + Failure("cannot open", dir));
    return -1;
  }
  return exports;
}

// Returns the path of the new file, or an empty string after a logged failure.
std::string FolderSaveStorage::DeliverExport(const SaveExportText& save, Log& log) {
  const int folder = OpenExportsFolder(true, log);
  if (folder < 0) {
    log.Warning("Save export failed: the folder " + ExportsDir() + " cannot be used");
    return {};
  }
  const std::string stem = SaveExportFileStem();
  std::string problem = "no free name for " + stem;
  std::string written;
  for (int n = 1; n <= kMaxExportNumbers && written.empty(); ++n) {
    const std::string name = stem + "-" + std::to_string(n) + ".json";
    // O_EXCL creates the file only if the name is free, so an earlier export is never overwritten.
    // A taken name moves on to the next number, up to 1000; any other error ends the search.
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      problem = Failure("cannot create", name);
      break;
    }
    // The bytes are flushed to storage before the export counts as written.
    const bool whole = WriteWhole(fd, save.fileText) && ::fsync(fd) == 0;
    if (!whole) problem = Failure("cannot write", name);
    if (::close(fd) != 0 && whole) problem = Failure("cannot close", name);
    // A partly written file is removed so that a later import does not pick it up as the newest.
    if (!whole) {
      ::unlinkat(folder, name.c_str(), 0);
      break;
    }
    written = name;
  }
  // Flushing the file does not cover its entry in the folder; this makes the new name last through
  // a crash too.
  if (!written.empty()) ::fsync(folder);
  ::close(folder);
  if (written.empty()) {
    log.Warning("Save export failed (" + problem + ")");
    return {};
  }
  const std::string path = ExportsDir() + "/" + written;
  log.Info("Save exported to " + path);
  return path;
}

// Lists the newest first, which RequestImport relies on when it takes the front. A folder that
// cannot be opened gives an empty list.
std::vector<SaveImportFile> FolderSaveStorage::ListImports(Log& log) {
  std::vector<SaveImportFile> files;
  const int folder = OpenExportsFolder(false, log);
  if (folder < 0) return files;
  // The listing reads its own descriptor of the same folder.
  const int listed = ::dup(folder);
  DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (!dir) {
    // Once fdopendir succeeds, closedir closes this copy; when it fails, the copy has to be closed
    // by hand.
    if (listed >= 0) ::close(listed);
    ::close(folder);
    return files;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!IsPlainName(name)) continue;
    struct stat info {};
    // Only plain files: a link could point anywhere on the machine.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    files.push_back({name, std::int64_t(info.st_mtime)});
  }
  ::closedir(dir);
  ::close(folder);
  const std::int64_t now = std::int64_t(std::time(nullptr));
  // Files dated in the future go last, so a wrong clock does not make one look newest: with now at
  // 1000, times 900, 990 and 2000 come out as 990, 900, 2000. Equal times fall back to the name,
  // greater first.
  std::sort(files.begin(), files.end(), [now](const SaveImportFile& a, const SaveImportFile& b) {
    const bool aFuture = a.modified > now;
    const bool bFuture = b.modified > now;
    if (aFuture != bFuture) return bFuture;
    if (a.modified != b.modified) return a.modified > b.modified;
    return a.name > b.name;
  });
  return files;
}

bool FolderSaveStorage::ReadImport(const std::string& name, std::string& text, Log& log) {
  // O_NOFOLLOW guards only the last part of a path, so a name with a slash or ".." is refused
  // before it can lead out of the folder.
  if (!IsPlainName(name)) {
    log.Warning("Save import: \"" + name + "\" is not a file of " + ExportsDir());
    return false;
  }
  const int folder = OpenExportsFolder(false, log);
  if (folder < 0) {
    log.Warning("Save import: the folder " + ExportsDir() + " cannot be used");
    return false;
  }
  if (beforeOpeningFile_) beforeOpeningFile_(name);
  // Not blocking, so that a pipe planted under the name cannot hold the game up; the file is
  // checked for a plain one after it is open, so a swap after the listing is caught.
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // Kept because closing the folder may overwrite the reason the file did not open.
  const int openError = errno;
  ::close(folder);
  const std::string path = ExportsDir() + "/" + name;
  if (fd < 0) {
    errno = openError;
    log.Warning("Save import: " + (errno == ELOOP ? path + " is a link; it is not followed" : Failure("cannot open", path)));
    return false;
  }
  const FileRead read = ReadOpenFileUpTo(fd, kMaxExportBytes, text);
  ::close(fd);
  switch (read) {
    case FileRead::Done:
      log.Info("Save import: reading " + path);
      return true;
    case FileRead::TooLarge:
      // Handed on as an oversized text, so the reader refuses it for what it is.
      log.Warning("Save import: " + path + " is too large to be a save");
      text = std::string(kMaxExportBytes + 1, ' ');
      return true;
    case FileRead::Missing:
    case FileRead::Unreadable:
      log.Warning("Save import: " + path + " is not a plain file that can be read");
      return false;
  }
  return false;
}

// Calls `done` exactly once in each case; an empty text stands for no file or a failed read.
void FolderSaveStorage::RequestImport(std::function<void(std::string)> done, Log& log) {
  const std::vector<SaveImportFile> files = ListImports(log);
  std::string text;
  if (files.empty()) {
    log.Warning("Save import: no file in " + ExportsDir());
  } else if (!ReadImport(files.front().name, text, log)) {
    text.clear();
  }
  done(std::move(text));
}

// Without an installed backend the engine gets one in memory, so callers need no null check. A
// later Install swaps the backend inside the same object, and references handed out earlier stay
// valid.
SaveStorage& SaveStorage::Of(Engine& engine) {
  if (SaveStorage* storage = engine.GetSystem<SaveStorage>()) return *storage;
  return *engine.AddSystem<SaveStorage>(std::make_unique<MemorySaveStorage>());
}

SaveStorage& SaveStorage::Install(Engine& engine, std::unique_ptr<SaveStorageBackend> backend) {
  if (SaveStorage* storage = engine.GetSystem<SaveStorage>()) {
    storage->backend_ = std::move(backend);
    return *storage;
  }
  return *engine.AddSystem<SaveStorage>(std::move(backend));
}

void SaveStorage::RequestPersistence(Engine& engine) {
  if (requested_ || backend_->Persistence() == StoragePersistence::Persistent) return;
  // Set before asking and not reset here, so a refusal is not followed by another request.
  requested_ = true;
  backend_->RequestPersistence(engine.log());
}

void SaveStorage::RequestImport(Engine& engine, std::function<void(std::string)> done) {
  backend_->RequestImport(
      [this, done = std::move(done)](std::string text) {
        // The text is stored together with its callback, so it makes no difference whether the
        // backend answers during the call or later.
        answers_.push_back([done, text = std::move(text)] { done(text); });
      },
      engine.log());
}

void SaveStorage::EndFrame(Engine&) {
  // An answer may ask for another import; that one waits for the next frame.
  for (std::size_t pending = answers_.size(); pending > 0 && !answers_.empty(); --pending) {
    // Taken off the queue before it runs, because the answer may itself add to the queue.
    std::function<void()> answer = std::move(answers_.front());
    answers_.pop_front();
    answer();
  }
}

}  // namespace engine
