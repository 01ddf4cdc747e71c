// A save export as a player pastes or picks it: a code or a file's text from anywhere. Whatever
// it holds, reading it never fails hard; what reads as values exports again to a code and a file
// that both read back to the same values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/store/memory_preferences_store.h"
#include "engine/store/preferences_export.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ReadExport read = engine::ReadPreferencesExport(fuzz::AsText(data, size));
  if (read.outcome != engine::ExportReading::Read) return 0;
  engine::MemoryPreferencesStore store;
  std::vector<std::string_view> keys;
  for (const auto& [key, value] : read.values.All()) {
    if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
    else if (const auto* number = std::get_if<int>(&value)) store.SetInt(key, *number);
    else continue;
    keys.push_back(key);
  }
  const engine::PreferencesExport again = engine::ExportPreferences(store, keys);
  // Values that export past the import's limit are refused whole, with a reason.
  if (!again.problem.empty()) {
    fuzz::Check(again.code.empty() && again.fileText.empty(), "an export was refused yet made");
    return 0;
  }
  for (const std::string* text : {&again.code, &again.fileText}) {
    const engine::ReadExport back = engine::ReadPreferencesExport(*text);
    fuzz::Check(back.outcome == engine::ExportReading::Read, "an export of read values could not be read back");
    for (const std::string_view key : keys) {
      fuzz::Check(back.values.GetString(key, "\x01") == store.GetString(key, "\x01") &&
                      back.values.GetInt(key, -7) == store.GetInt(key, -7),
                  "a value changed when exported and read back");
    }
  }
  return 0;
}
