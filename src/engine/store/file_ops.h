#pragma once
// The few file-system calls that durable writes are made of, behind an interface so that tests
// can make one of them fail half-way. WriteFileAtomically builds on it; the preferences store and
// any other saved file use that.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates or truncates the file for writing; returns a descriptor, or -1 with errno set.
  virtual int OpenForWrite(const std::string& path);
  // Returns the number of bytes written (possibly fewer than asked), or -1 with errno set.
  virtual long Write(int fd, const char* data, std::size_t size);
  virtual bool Sync(int fd);
  virtual bool Close(int fd);
  virtual bool Rename(const std::string& from, const std::string& to);
  virtual bool SyncDirectory(const std::string& dir);
  virtual void Remove(const std::string& path);
};

// The real file system.
FileOps& SystemFileOps();

// Replaces the file at `path` with `bytes` so that a crash at any moment leaves either the old
// file or the new one: writes a temporary file in the same folder, syncs it, renames it over the
// old one and syncs the folder. On failure returns false, fills `error` and leaves the old file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         FileOps& ops = SystemFileOps());

// The temporary file WriteFileAtomically writes before renaming it to `path`.
std::string TemporaryPathFor(const std::string& path);

}  // namespace engine
