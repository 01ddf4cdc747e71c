/*
 * Serves preferences from values in memory and touches the disk at only a few points:
 * construction, SetAside and Flush. The constructor loads the file, or moves it aside when it is
 * unusable. Setters and deletions change the memory and raise `dirty_`, and Flush writes
 * everything out and lowers it. Changes made after the last successful Flush are lost if the store
 * is destroyed, since nothing here flushes on its own.
 */
#include "engine/store/file_preferences_store.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/store/data_folders.h"

namespace engine {

namespace {

// A key, as far as it can safely become part of a file name.
std::string FileNamePart(std::string_view key) {
  // Key "save/1" becomes "save_1", so a key cannot add a folder to the path. The cast is needed
  // because isalnum is undefined for negative char values.
  std::string out;
  for (const char c : key.substr(0, 64))
    out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
  return out.empty() ? std::string("value") : out;
}

}  // namespace

FilePreferencesStore::FilePreferencesStore(std::string dataDir, FileOps& ops, Log* log)
    : dataDir_(std::move(dataDir)), path_(dataDir_ + "/" + kFileName), ops_(ops), log_(log) {
  // The order matters: the folder must exist before it is scanned, and leftovers of interrupted
  // writes go before the file is loaded.
  EnsureDirectory(dataDir_);
  RemoveLeftoverTemporaries(path_, ops_);
  Load();
}

Log& FilePreferencesStore::log() const { return log_ ? *log_ : DefaultLog(); }

void FilePreferencesStore::Load() {
  std::string bytes;
  switch (ReadFileUpTo(path_, kMaxFileBytes, bytes)) {
    case FileRead::Missing:
      // No file is the normal first start, so nothing is logged.
      return;
    case FileRead::TooLarge:
      MoveAside("it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB");
      return;
    case FileRead::Unreadable:
      MoveAside("it cannot be read");
      return;
    case FileRead::Done:
      break;
  }
  // A problem with a single key only logs a line; the whole file is given up only when the result
  // is false.
  const bool read = ReadPreferencesText(bytes, values_, [this](const std::string& key, const std::string& problem) {
    log().Warning("Preferences file " + path_ + ": " + key + " " + problem);
  });
  if (!read) MoveAside("it is not a JSON object");
}

void FilePreferencesStore::MoveAside(const std::string& reason) {
  const std::string aside = MoveAsideAsDamaged(path_, ops_);
  if (!aside.empty()) {
    log().Warning("Preferences file " + path_ + " is damaged (" + reason + "); moved to " + aside +
                  ", starting with empty preferences");
  } else {
    log().Warning("Preferences file " + path_ + " is damaged (" + reason +
                  ") and could not be moved aside; starting with empty preferences");
  }
}

std::string FilePreferencesStore::GetString(std::string_view key,
                                            std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}

void FilePreferencesStore::SetString(std::string_view key, std::string_view value) {
  // Combined with |= so that a call that changes nothing cannot hide an earlier unsaved change.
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

std::string FilePreferencesStore::SetAside(std::string_view key) {
  if (!values_.Has(key)) return {};
  // The int's decimal text is passed as the default, so a key without a string value can still be
  // copied, 7 as "7".
  const std::string text = values_.GetString(key, std::to_string(values_.GetInt(key, 0)));
  std::string error;
  const std::string copy =
      WriteNumberedFile(dataDir_ + "/" + FileNamePart(key) + ".damaged", text, error, ops_);
  if (copy.empty()) {
    log().Warning("Preferences: " + std::string(key) + " could not be copied aside (" + error + ")");
    return {};
  }
  // Deleted only once the copy is on disk, so a failed copy loses nothing. The preferences file
  // itself still holds the key until the next Flush.
  dirty_ |= values_.Delete(key);
  return copy;
}

bool FilePreferencesStore::Flush() {
  if (!dirty_) return true;
  std::string error;
  // The folder may have been removed since construction, so it is made again before each write.
  if (!EnsureDirectory(dataDir_)) {
    error = "cannot create the folder " + dataDir_;
  } else if (WriteFileAtomically(path_, PreferencesText(values_), error, ops_)) {
    // Cleared only after a successful write, so after a failure the next Flush tries again.
    dirty_ = false;
    return true;
  }
  log().Warning("Preferences could not be saved (" + error + "); keeping them in memory");
  return false;
}

}  // namespace engine
