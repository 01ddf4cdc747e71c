#include "engine/store/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Describe(const char* step, const std::string& path) {
  return std::string(step) + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const long n = ops.Write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

int FileOps::OpenForWrite(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

long FileOps::Write(int fd, const char* data, std::size_t size) {
  return long(::write(fd, data, size));
}

bool FileOps::Sync(int fd) { return ::fsync(fd) == 0; }

bool FileOps::Close(int fd) { return ::close(fd) == 0; }

bool FileOps::Rename(const std::string& from, const std::string& to) {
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

std::string TemporaryPathFor(const std::string& path) { return path + ".tmp"; }

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         FileOps& ops) {
  const std::string temporary = TemporaryPathFor(path);
  const int fd = ops.OpenForWrite(temporary);
  if (fd < 0) {
    error = Describe("cannot create", temporary);
    return false;
  }
  if (!WriteAll(ops, fd, bytes)) {
    error = Describe("cannot write", temporary);
    ops.Close(fd);
    ops.Remove(temporary);
    return false;
  }
  if (!ops.Sync(fd)) {
    error = Describe("cannot sync", temporary);
    ops.Close(fd);
    ops.Remove(temporary);
    return false;
  }
  if (!ops.Close(fd)) {
    error = Describe("cannot close", temporary);
    ops.Remove(temporary);
    return false;
  }
  if (!ops.Rename(temporary, path)) {
    error = Describe("cannot replace", path);
    ops.Remove(temporary);
    return false;
  }
  // The new name is in place; syncing the folder only makes the rename itself survive a power cut.
  ops.SyncDirectory(FolderOf(path));
  return true;
}

}  // namespace engine
