#include "engine/store/file_preferences_store.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/data_folders.h"

namespace engine {

namespace {

std::string Serialize(const PreferenceValues& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values.All()) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      object[key] = *text;
    } else if (const auto* number = std::get_if<int>(&value)) {
      object[key] = *number;
    } else {
      nlohmann::json kept = nlohmann::json::parse(std::get<KeptJson>(value).text, nullptr, false);
      if (!kept.is_discarded()) object[key] = std::move(kept);
    }
  }
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The int nearest to a number that is not one (beyond the range, or with a fraction), rounding
// toward zero.
int NearestInt(const nlohmann::json& number) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  if (number.is_number_unsigned())
    return number.get<std::uint64_t>() > std::uint64_t(kMax) ? kMax : int(number.get<std::uint64_t>());
  if (number.is_number_integer()) return int(std::clamp<std::int64_t>(number.get<std::int64_t>(), kMin, kMax));
  const double whole = std::trunc(number.get<double>());
  if (!(whole < double(kMax))) return whole > 0 ? kMax : kMin;  // NaN cannot come out of JSON
  return whole < double(kMin) ? kMin : int(whole);
}

// A key, as far as it can safely become part of a file name.
std::string FileNamePart(std::string_view key) {
  std::string out;
  for (const char c : key.substr(0, 64))
    out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
  return out.empty() ? std::string("value") : out;
}

}  // namespace

FilePreferencesStore::FilePreferencesStore(std::string dataDir, FileOps& ops, Log* log)
    : dataDir_(std::move(dataDir)), path_(dataDir_ + "/" + kFileName), ops_(ops), log_(log) {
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
      MoveAside("it is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB");
      return;
    case FileRead::Unreadable:
      MoveAside("it cannot be read");
      return;
    case FileRead::Done:
      break;
  }
  // The JSON reader stops at a NUL byte; a file holding one (zero-filled after a crash) is damaged.
  const bool hasNul = bytes.find('\0') != std::string::npos;
  nlohmann::json parsed(nullptr);
  try {
    if (!hasNul) parsed = nlohmann::json::parse(bytes, nullptr, false);
  } catch (const nlohmann::json::exception&) {
    parsed = nlohmann::json(nullptr);
  }
  if (parsed.is_discarded() || !parsed.is_object()) {
    MoveAside("it is not a JSON object");
    return;
  }
  for (const auto& [key, value] : parsed.items()) ReadMember(key, value);
}

void FilePreferencesStore::ReadMember(const std::string& key, const nlohmann::json& value) {
  if (value.is_string()) {
    values_.Set(key, value.get<std::string>());
    return;
  }
  if (!value.is_number()) {
    values_.Set(key, KeptJson{value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    return;
  }
  const int nearest = NearestInt(value);
  values_.Set(key, nearest);
  if (value.is_number_float() || nlohmann::json(nearest) != value) {
    log().Warning("Preferences file " + path_ + ": " + key + " holds " + value.dump() +
                  ", which is not an int; read as " + std::to_string(nearest));
  }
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
  const std::string text = values_.GetString(key, std::to_string(values_.GetInt(key, 0)));
  std::string error;
  const std::string copy =
      WriteNumberedFile(dataDir_ + "/" + FileNamePart(key) + ".damaged", text, error, ops_);
  if (copy.empty()) {
    log().Warning("Preferences: " + std::string(key) + " could not be copied aside (" + error + ")");
    return {};
  }
  dirty_ |= values_.Delete(key);
  return copy;
}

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
