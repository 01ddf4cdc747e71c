#pragma once
// A copy of some of the preferences store's values that can leave the device and come back: as
// the text of an export file, or as a code a player copies by hand. Both carry the values as a
// preferences file writes them and are read back with the file's own reader, so an export is
// no way around its hardening. A code is checked whole (a checksum over its content), so one
// mistyped character is refused rather than read as another save.
//
//   file:  {"steelwave-save":1,"preferences":{"GoldenCoinsAmount":120,"Language":"en_US",...}}
//   code:  SW1.<the values' object, compact, in URL-safe base64>.<its CRC-32, 8 hex digits>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/store/preference_values.h"
#include "engine/store/preferences_store.h"

namespace engine {

struct PreferencesExport {
  std::string fileText;
  std::string code;
  // Why no export was made (both texts are empty then), or empty.
  std::string problem;
};

// Far above what a save needs; anything longer is not read at all, and not written either.
inline constexpr std::size_t kMaxExportBytes = 64 * 1024;

// The values of `keys` that `store` holds (absent keys are left out); none when the file or the
// code would be longer than kMaxExportBytes.
PreferencesExport ExportPreferences(const PreferencesStore& store, std::span<const std::string_view> keys);

enum class ExportReading {
  Read,     // `values` holds what the export carried
  Empty,    // nothing but white space was given
  Foreign,  // not an export of this game (another file, another game's code)
  Damaged,  // an export of this game that is cut short, altered or unreadable
};

struct ReadExport {
  ExportReading outcome = ExportReading::Empty;
  PreferenceValues values;
  // The same values as the export holds them, before any is read as a store would read it.
  nlohmann::json members = nlohmann::json::object();
  // Why it was refused, in one line, for the log.
  std::string problem;
};

// Reads an export file's text or a code (white space around and inside a code is ignored, as
// a copy from a message or a chat may add it).
ReadExport ReadPreferencesExport(std::string_view text);

// URL-safe base64 without padding, and back (false on any other character or a cut-off end).
std::string EncodeBase64Url(std::string_view bytes);
bool DecodeBase64Url(std::string_view text, std::string& bytes);
std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
