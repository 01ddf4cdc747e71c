#pragma once
// The few file-system calls that durable writes are made of, behind an interface so that tests
// can make one of them fail half-way. WriteFileAtomically builds on it; the preferences store and
// the local leaderboard use that, and the helpers below for reading their files back and for
// moving a damaged one out of the way.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // Creates a new file for writing, never over an existing name and never through a link
  // (O_CREAT|O_EXCL|O_NOFOLLOW); returns a descriptor, or -1 with errno set (EEXIST: name taken).
  virtual int CreateExclusively(const std::string& path);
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
// file or the new one: writes a temporary file under a fresh name in the same folder, syncs it,
// renames it over the old one and syncs the folder. On failure returns false, fills `error` and
// leaves the old file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         FileOps& ops = SystemFileOps());

// Whether `fileName` (a name in the folder of `path`) is one WriteFileAtomically gives its
// temporary files for `path`.
bool IsTemporaryNameFor(const std::string& path, std::string_view fileName);

// Removes the temporary files that writers of `path` killed half-way left in its folder.
void RemoveLeftoverTemporaries(const std::string& path, FileOps& ops = SystemFileOps());

enum class FileRead { Done, Missing, TooLarge, Unreadable };

// Reads the regular file at `path` whole when it holds at most `maxBytes`; a larger file is not
// read at all. Anything but a regular file (a folder, a device, a pipe) is Unreadable; a path
// through something that is not a folder is Missing.
FileRead ReadFileUpTo(const std::string& path, std::size_t maxBytes, std::string& bytes);
// The same for a file already open (`fd` stays open).
FileRead ReadOpenFileUpTo(int fd, std::size_t maxBytes, std::string& bytes);

// Moves a damaged file out of the way as `<path>.damaged-<n>`, with the first n not yet taken.
// Returns the new name, or an empty string when the file could not be moved.
std::string MoveAsideAsDamaged(const std::string& path, FileOps& ops = SystemFileOps());

// Writes `bytes` into a new file `<base>-<n><suffix>`, with the first n not yet taken, never over
// or through an existing name. Returns the new name, or an empty string with `error` filled.
std::string WriteNumberedFile(const std::string& base, std::string_view bytes, std::string& error,
                              FileOps& ops = SystemFileOps(), std::string_view suffix = {});

}  // namespace engine
