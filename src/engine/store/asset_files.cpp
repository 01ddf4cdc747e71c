#include "engine/store/asset_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The path as a log line can show it, with control characters escaped.
std::string Printable(std::string_view path) {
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

bool IsUnder(const fs::path& path, const fs::path& root) {
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // the trailing empty element of "dir/"
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  bytes = text.str();
  return true;
}

}  // namespace

AssetFiles::AssetFiles(std::string root, Log* log) : root_(std::move(root)), log_(log) {}

Log& AssetFiles::log() const { return log_ ? *log_ : DefaultLog(); }

bool AssetFiles::IsSafeRelativePath(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.front() == '/') return false;
  if (relativePath.find('\0') != std::string_view::npos) return false;
  if (relativePath.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= relativePath.size()) {
    const std::size_t slash = relativePath.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? relativePath.size() : slash;
    if (relativePath.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool AssetFiles::ResolveInside(std::string_view relativePath, std::string& resolved,
                               std::string& why) const {
  if (!IsSafeRelativePath(relativePath)) {
    why = "not a plain relative path";
    return false;
  }
  std::error_code ec;
  const fs::path root = root_.empty() ? fs::path() : fs::canonical(root_, ec);
  if (root.empty() || ec) {
    why = "no assets folder at '" + root_ + "'";
    return false;
  }
  const fs::path file = fs::canonical(root / fs::path(std::string(relativePath)), ec);
  if (ec) {
    why = "no such file";
    return false;
  }
  // Symlinks inside the folder may point anywhere; only where they end up counts.
  if (!IsUnder(file, root)) {
    why = "outside the assets folder";
    return false;
  }
  if (!fs::is_regular_file(file, ec)) {
    why = "not a file";
    return false;
  }
  resolved = file.string();
  return true;
}

AssetRequest AssetFiles::Read(std::string_view relativePath) const {
  AssetRequest request{std::string(relativePath)};
  std::string resolved;
  std::string why;
  std::string bytes;
  if (!ResolveInside(relativePath, resolved, why)) {
    log().Warning("Asset file not found: " + Printable(relativePath) + " (" + why + ")");
    request.Fail();
  } else if (!ReadWholeFile(resolved, bytes)) {
    log().Warning("Asset file not found: " + Printable(relativePath) + " (cannot be read)");
    request.Fail();
  } else {
    request.Complete(std::move(bytes));
  }
  return request;
}

}  // namespace engine
