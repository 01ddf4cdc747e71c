/*
 * Builds durable file writes and bounded reads from small system calls. A write creates a file
 * under an unused name, then writes, syncs and closes it through FinishFile; WriteFileAtomically
 * adds a rename over the target, while WriteNumberedFile keeps the new name. The writing steps go
 * through FileOps, but reads and existence checks call the system directly. Failures travel in
 * errno until Describe turns them into text, so no other call may come between a failed step and
 * Describe.
 */
#include "engine/store/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
// Twelve base-36 digits give about 4.7e18 names, which is below 2^64, so one 64-bit draw supplies
// them all.
constexpr std::size_t kTemporarySuffixLength = 12;
constexpr const char kSuffixAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// Fresh random names collide only when someone plants files under them; give up after a few.
constexpr int kTemporaryAttempts = 16;
constexpr int kMaxNumberedFiles = 1000;

// "a.json" gives ".", "/a.json" gives "/" and "/d/a.json" gives "/d", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Describe(const char* step, const std::string& path) {
  return std::string(step) + " " + path + ": " + std::strerror(errno);
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling link still counts as a taken name.
  return ::lstat(path.c_str(), &info) == 0;
}

std::uint64_t RandomBits() {
  std::uint64_t bits = 0;
  if (::getentropy(&bits, sizeof(bits)) == 0) return bits;
  // No entropy to be had: the clock, the process and a counter still make names unlikely
  // to repeat, and O_EXCL catches the rest.
  static std::atomic<std::uint64_t> counter{0};
  // The counter keeps two calls within one clock tick of the same process apart.
  bits = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         (std::uint64_t(::getpid()) << 40) ^ (counter.fetch_add(1) * 0x9e3779b97f4a7c15ULL);
  bits ^= bits >> 31;
  bits *= 0xbf58476d1ce4e5b9ULL;
  return bits ^ (bits >> 29);
}

std::string FreshTemporaryName(const std::string& path) {
  std::uint64_t bits = RandomBits();
  std::string name = path + kTemporaryMark;
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
    name += kSuffixAlphabet[bits % 36];
    bits /= 36;
  }
  return name;
}

// Creates a temporary file for `path`; returns its descriptor and fills `temporary`, or -1.
int CreateTemporary(FileOps& ops, const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    temporary = FreshTemporaryName(path);
    const int fd = ops.CreateExclusively(temporary);
    // Only a taken name is worth another try; other errors would just repeat, and errno is left
    // for the caller to describe.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt a write before any byte is taken; the same range is then tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, and repeating it could loop forever, so it is
      // reported as an I/O error.
      if (n == 0) errno = EIO;
      return false;
    }
    // A short write is normal: if 4096 of 10000 bytes were taken, the next call starts at offset
    // 4096 and asks for 5904.
    done += std::size_t(n);
  }
  return true;
}

// Writes, syncs and closes `fd`; on failure removes `path` and fills `error`.
bool FinishFile(FileOps& ops, int fd, const std::string& path, std::string_view bytes,
                std::string& error) {
  if (!WriteAll(ops, fd, bytes)) {
    // The message is made before Close and Remove, which may overwrite errno.
    error = Describe("cannot write", path);
    ops.Close(fd);
    ops.Remove(path);
    return false;
  }
  if (!ops.Sync(fd)) {
    error = Describe("cannot sync", path);
    ops.Close(fd);
    ops.Remove(path);
    return false;
  }
  // Some file systems report a failed write only at close, so the file counts as complete only
  // after this succeeds. The descriptor is not closed again on failure, as its number may already
  // be reused.
  if (!ops.Close(fd)) {
    error = Describe("cannot close", path);
    ops.Remove(path);
    return false;
  }
  return true;
}

}  // namespace

int FileOps::CreateExclusively(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

long FileOps::Write(int fd, const char* data, std::size_t size) {
  return long(::write(fd, data, size));
}

bool FileOps::Sync(int fd) { return ::fsync(fd) == 0; }

bool FileOps::Close(int fd) { return ::close(fd) == 0; }

bool FileOps::Rename(const std::string& from, const std::string& to) {
  // POSIX rename replaces an existing target in one step, but only within one file system, which
  // is why temporary files are made beside their target.
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool FileOps::SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

void FileOps::Remove(const std::string& path) { ::unlink(path.c_str()); }

FileOps& SystemFileOps() {
  static FileOps ops;
  return ops;
}

bool IsTemporaryNameFor(const std::string& path, std::string_view fileName) {
  // For "/d/preferences.json" a match is "preferences.json.tmp-" followed by 12 characters; the
  // exact length keeps other files with that prefix from being deleted.
  const std::string prefix = FileNameOf(path) + kTemporaryMark;
  if (fileName.size() != prefix.size() + kTemporarySuffixLength) return false;
  if (fileName.substr(0, prefix.size()) != prefix) return false;
  for (const char c : fileName.substr(prefix.size()))
    if (!std::strchr(kSuffixAlphabet, c)) return false;
  return true;
}

void RemoveLeftoverTemporaries(const std::string& path, FileOps& ops) {
  const std::string folder = FolderOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir))
    if (IsTemporaryNameFor(path, entry->d_name)) ops.Remove(folder + "/" + entry->d_name);
  ::closedir(dir);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         FileOps& ops) {
  std::string temporary;
  const int fd = CreateTemporary(ops, path, temporary);
  if (fd < 0) {
    error = Describe("cannot create", temporary);
    return false;
  }
  // The contents must be synced before the rename; otherwise a power cut could leave the final
  // name on an incomplete file.
  if (!FinishFile(ops, fd, temporary, bytes, error)) return false;
  if (!ops.Rename(temporary, path)) {
    error = Describe("cannot replace", path);
    ops.Remove(temporary);
    return false;
  }
  // The new name is in place; syncing the folder only makes the rename itself survive a power cut.
  ops.SyncDirectory(FolderOf(path));
  return true;
}

FileRead ReadFileUpTo(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  // Not blocking, so that a pipe planted under the name cannot hold the game up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
  const FileRead result = ReadOpenFileUpTo(fd, maxBytes, bytes);
  ::close(fd);
  return result;
}

FileRead ReadOpenFileUpTo(int fd, std::size_t maxBytes, std::string& bytes) {
  struct stat info {};
  // The check is made on the open descriptor, so it concerns the very file that is read even if
  // the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileRead::Unreadable;
  if (std::uint64_t(info.st_size) > maxBytes) return FileRead::TooLarge;
  // Read until the end rather than st_size bytes: the file may grow while it is read.
  std::string read;
  read.reserve(std::size_t(info.st_size));
  char chunk[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileRead::Unreadable;
    if (n == 0) break;
    read.append(chunk, std::size_t(n));
    // Catches a file that grew past the limit after the size check. `bytes` is assigned only at
    // the end, so a failed read leaves the caller's string as it was.
    if (read.size() > maxBytes) return FileRead::TooLarge;
  }
  bytes = std::move(read);
  return FileRead::Done;
}

std::string MoveAsideAsDamaged(const std::string& path, FileOps& ops) {
  for (int n = 1; n <= kMaxNumberedFiles; ++n) {
    const std::string aside = path + ".damaged-" + std::to_string(n);
    // Rename would overwrite an earlier damaged copy, so taken numbers are skipped first; with all
    // 1000 taken, the file stays where it is.
    if (Exists(aside)) continue;
    return ops.Rename(path, aside) ? aside : std::string();
  }
  return {};
}

std::string WriteNumberedFile(const std::string& base, std::string_view bytes, std::string& error,
                              FileOps& ops, std::string_view suffix) {
  for (int n = 1; n <= kMaxNumberedFiles; ++n) {
    const std::string name = base + "-" + std::to_string(n) + std::string(suffix);
    const int fd = ops.CreateExclusively(name);
    // The exclusive creation is itself the test for a free number, so two writers cannot both get
    // the same one. With "/d/save-1" taken, base "/d/save" goes on to "/d/save-2".
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      error = Describe("cannot create", name);
      return {};
    }
    // On failure FinishFile has already filled `error` and removed the partial file, so the number
    // is free again.
    if (!FinishFile(ops, fd, name, bytes, error)) return {};
    ops.SyncDirectory(FolderOf(base));
    return name;
  }
  error = "no free name for " + base;
  return {};
}

}  // namespace engine
