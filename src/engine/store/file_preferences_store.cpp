#include "engine/store/file_preferences_store.h"

#include <sys/stat.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/store/data_folders.h"

namespace engine {

namespace {

constexpr int kMaxDamagedCopies = 1000;

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Reads the file; false when it exists but cannot be read as a whole.
bool ReadWhole(const std::string& path, std::string& bytes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  bytes = text.str();
  return true;
}

std::string Serialize(const PreferenceValues& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values.All()) {
    if (const auto* text = std::get_if<std::string>(&value))
      object[key] = *text;
    else
      object[key] = std::get<int>(value);
  }
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

FilePreferencesStore::FilePreferencesStore(std::string dataDir, FileOps& ops, Log* log)
    : dataDir_(std::move(dataDir)), path_(dataDir_ + "/" + kFileName), ops_(ops), log_(log) {
  EnsureDirectory(dataDir_);
  Load();
}

Log& FilePreferencesStore::log() const { return log_ ? *log_ : DefaultLog(); }

void FilePreferencesStore::Load() {
  if (!Exists(path_)) return;
  std::string bytes;
  if (!ReadWhole(path_, bytes)) {
    MoveAside("it cannot be read");
    return;
  }
  // The JSON reader stops at a NUL byte; a file holding one (zero-filled after a crash) is damaged.
  const bool hasNul = bytes.find('\0') != std::string::npos;
  const nlohmann::json parsed =
      hasNul ? nlohmann::json(nullptr) : nlohmann::json::parse(bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    MoveAside("it is not a JSON object");
    return;
  }
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      values_.Set(key, value.get<std::string>());
    } else if (value.is_number_integer()) {
      const auto number = value.get<long long>();
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        values_.Set(key, int(number));
    }
  }
}

void FilePreferencesStore::MoveAside(const std::string& reason) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string aside = path_ + ".damaged-" + std::to_string(n);
    if (Exists(aside)) continue;
    if (ops_.Rename(path_, aside)) {
      log().Warning("Preferences file " + path_ + " is damaged (" + reason + "); moved to " +
                    aside + ", starting with empty preferences");
      return;
    }
    break;
  }
  log().Warning("Preferences file " + path_ + " is damaged (" + reason +
                ") and could not be moved aside; starting with empty preferences");
}

std::string FilePreferencesStore::GetString(std::string_view key,
                                            std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}

void FilePreferencesStore::SetString(std::string_view key, std::string_view value) {
  dirty_ |= values_.Set(key, std::string(value));
}

int FilePreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

void FilePreferencesStore::SetInt(std::string_view key, int value) {
  dirty_ |= values_.Set(key, value);
}

bool FilePreferencesStore::HasKey(std::string_view key) const { return values_.Has(key); }

void FilePreferencesStore::DeleteKey(std::string_view key) { dirty_ |= values_.Delete(key); }

void FilePreferencesStore::DeleteAll() { dirty_ |= values_.Clear(); }

bool FilePreferencesStore::Flush() {
  if (!dirty_) return true;
  std::string error;
  if (!EnsureDirectory(dataDir_)) {
    error = "cannot create the folder " + dataDir_;
  } else if (WriteFileAtomically(path_, Serialize(values_), error, ops_)) {
    dirty_ = false;
    return true;
  }
  log().Warning("Preferences could not be saved (" + error + "); keeping them in memory");
  return false;
}

}  // namespace engine
