/*
 * Reads asset files by relative path, confined to one root folder. The constructor opens the root
 * and keeps its descriptor; Read has OpenInside check the path and walk down from that descriptor
 * one name at a time, then reads the whole file and closes it. The result is an AssetRequest that
 * is completed or failed before it is returned. An empty why is what marks success, so each
 * failing step has to fill it in.
 */
#include "engine/store/asset_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/file_ops.h"

namespace engine {

namespace {

// The path as a log line can show it, with control characters escaped.
std::string Printable(std::string_view path) {
  // Only bytes below 0x20 are escaped, a newline becoming \x0a; UTF-8 names pass unchanged.
  std::string out;
  for (const char c : path) {
    if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[(c >> 4) & 0xf];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

// The parts of `relativePath` between slashes, empty ones included.
std::vector<std::string_view> PartsOf(std::string_view relativePath) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // The <= lets a trailing slash yield a last empty part: "a/" gives "a" and "", and an empty path
  // gives one empty part.
  while (start <= relativePath.size()) {
    const std::size_t slash = relativePath.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? relativePath.size() : slash;
    parts.push_back(relativePath.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Why(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "no such file";
    case ELOOP:
      return "a link, and links are not followed";
    default:
      return std::strerror(error);
  }
}

}  // namespace

// Owns the root's descriptor and closes it when the last shared_ptr goes. Copying is ruled out
// because two owners would close the same number twice.
class AssetFiles::Folder {
 public:
  explicit Folder(int fd) : fd(fd) {}
  ~Folder() { ::close(fd); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const int fd;
};

AssetFiles::AssetFiles(std::string root, Log* log) : root_(std::move(root)), log_(log) {
  // The root alone may be a link: it is resolved here, once, and never looked up by name again.
  const int fd = root_.empty() ? -1 : ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // On failure folder_ stays empty, and the error shows up at each read instead of here.
  if (fd >= 0) folder_ = std::make_shared<const Folder>(fd);
}

Log& AssetFiles::log() const { return log_ ? *log_ : DefaultLog(); }

bool AssetFiles::IsSafeRelativePath(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.front() == '/') return false;
  // A NUL would cut the name short once it is passed on as a C string.
  if (relativePath.find('\0') != std::string_view::npos) return false;
  if (relativePath.find('\\') != std::string_view::npos) return false;
  // Only a whole part counts: "a/../b" is refused, "a..b" is allowed.
  for (const std::string_view part : PartsOf(relativePath))
    if (part == "..") return false;
  return true;
}

// Returns an open descriptor that the caller must close, or -1 with the reason in why.
int AssetFiles::OpenInside(std::string_view relativePath, std::string& why) const {
  if (!IsSafeRelativePath(relativePath)) {
    why = "not a plain relative path";
    return -1;
  }
  if (!folder_) {
    why = "no assets folder at '" + root_ + "'";
    return -1;
  }
  std::vector<std::string_view> names;
  // Empty and "." parts are dropped, so "a//./b" opens a, then b.
  for (const std::string_view part : PartsOf(relativePath))
    if (!part.empty() && part != ".") names.push_back(part);
  if (names.empty()) {
    why = "not a file";
    return -1;
  }
  int current = folder_->fd;
  // O_NOFOLLOW guards only the final name of a path, so each folder is opened separately to have
  // links refused at every level.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    // The last name without blocking, so that a pipe cannot hold the game up.
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
    const int next = ::openat(current, std::string(names[i]).c_str(), flags);
    // Saved at once, because the close below may change errno.
    const int error = errno;
    // Each folder is let go once the next name is open, except the root's descriptor, which
    // belongs to folder_ and serves later reads.
    if (current != folder_->fd) ::close(current);
    if (next < 0) {
      why = Why(error);
      return -1;
    }
    current = next;
  }
  struct stat info {};
  // Asks the open descriptor rather than the name, so the answer is about the very file that will
  // be read. Folders, pipes and devices end here.
  if (::fstat(current, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(current);
    why = "not a file";
    return -1;
  }
  return current;
}

AssetRequest AssetFiles::Read(std::string_view relativePath) const {
  AssetRequest request{std::string(relativePath)};
  std::string why;
  std::string bytes;
  const int fd = OpenInside(relativePath, why);
  if (fd >= 0 && ReadOpenFileUpTo(fd, std::numeric_limits<std::size_t>::max(), bytes) != FileRead::Done)
    why = "cannot be read";
  if (fd >= 0) ::close(fd);
  if (!why.empty()) {
    log().Warning("Asset file not found: " + Printable(relativePath) + " (" + why + ")");
    request.Fail();
  } else {
    request.Complete(std::move(bytes));
  }
  return request;
}

}  // namespace engine
