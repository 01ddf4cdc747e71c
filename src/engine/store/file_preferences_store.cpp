#include "engine/store/file_preferences_store.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>
#include <vector>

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

// A table of one member, to measure what that member takes written.
template <class Member>
PreferenceValues Single(const Member& member) {
  PreferenceValues one;
  one.Set(member.first, member.second);
  return one;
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
      return;
    case FileRead::TooLarge:
      // A file swollen past the limit may still hold the player's gold and record: those are
      // read back when the file is not far beyond it, and the file itself is kept aside.
      if (ReadFileUpTo(path_, kMaxSalvagedFileBytes, bytes) == FileRead::Done) {
        ReadKeeping(bytes, "it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB");
        return;
      }
      MoveAside("it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB");
      return;
    case FileRead::Unreadable:
      MoveAside("it cannot be read");
      return;
    case FileRead::Done:
      break;
  }
  ReadKeeping(bytes, {});
}

void FilePreferencesStore::ReadKeeping(const std::string& bytes, const std::string& oversized) {
  std::vector<LeftOutMember> leftOut;
  PreferenceValues read;
  const bool parsed = ReadPreferencesText(
      bytes, read,
      [this](const std::string& key, const std::string& problem) {
        log().Warning("Preferences file " + path_ + ": " + key + " " + problem);
      },
      &leftOut);
  if (!parsed) {
    MoveAside(oversized.empty() ? std::string("it is not a JSON object") : oversized);
    return;
  }
  // What the file cannot carry back goes, the largest values first, so that the small ones (the
  // gold, the language, a saved record) stay whatever else a file holds.
  std::size_t size = PreferencesText(read, -1).size();
  if (size > kMaxFileBytes) {
    std::vector<std::pair<std::size_t, std::string>> bySize;
    for (const auto& member : read.All()) bySize.emplace_back(PreferencesText(Single(member), -1).size(), member.first);
    std::sort(bySize.begin(), bySize.end(), std::greater<>());
    for (const auto& [cost, key] : bySize) {
      if (size <= kMaxFileBytes) break;
      leftOut.push_back({key, "it is too large for the file"});
      read.Delete(key);
      size -= std::min(size, cost);
    }
  }
  values_ = std::move(read);
  if (oversized.empty() && leftOut.empty()) return;
  // The whole file is copied aside before anything of it is dropped, and what was read is
  // written back at once, so that the next start finds a file it reads whole.
  const std::string why = oversized.empty() ? "left out " + DescribeLeftOut(leftOut)
                                            : oversized + (leftOut.empty() ? "" : "; left out " + DescribeLeftOut(leftOut));
  std::string error;
  const std::string copy = WriteNumberedFile(path_ + ".damaged", bytes, error, ops_);
  if (copy.empty()) {
    log().Warning("Preferences file " + path_ + ": " + why + "; it could not be copied aside (" + error +
                  "), so it is left as it is");
    return;
  }
  log().Warning("Preferences file " + path_ + ": " + why + "; the whole file is copied to " + copy);
  dirty_ = true;
  Flush();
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
  std::string text = PreferencesText(values_);
  // Laid out when that fits the reader's limit, else compact; beyond that it is not written.
  if (text.size() > kMaxFileBytes) text = PreferencesText(values_, -1);
  if (text.size() > kMaxFileBytes) {
    error = "they would take " + std::to_string(text.size() / 1024) + " KB, more than the " +
            std::to_string(kMaxFileBytes / 1024) + " KB a preferences file may hold";
  } else if (!EnsureDirectory(dataDir_)) {
    error = "cannot create the folder " + dataDir_;
  } else if (WriteFileAtomically(path_, text, error, ops_)) {
    dirty_ = false;
    return true;
  }
  log().Warning("Preferences could not be saved (" + error + "); keeping them in memory and the file as it was");
  return false;
}

}  // namespace engine
