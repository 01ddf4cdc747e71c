#pragma once
// The in-memory table behind every preferences store: key to string-or-int, kept in key order so
// that what is written to disk never depends on insertion history. Only the stores use it.
// A file store also keeps here, untouched, members of its file that are neither (true, null, an
// array): they count as absent, and are written back as they were until the key is set or deleted.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/json_limits.h"

namespace engine {

// A member of another kind, as its JSON text.
struct KeptJson {
  std::string text;
  bool operator==(const KeptJson&) const = default;
};

using PreferenceValue = std::variant<std::string, int, KeptJson>;

class PreferenceValues {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  // Whether the key holds a string or an int.
  bool Has(std::string_view key) const;

  // Each returns whether the table changed.
  bool Set(std::string_view key, PreferenceValue value);
  bool Delete(std::string_view key);
  bool Clear();

  const std::map<std::string, PreferenceValue, std::less<>>& All() const { return values_; }

 private:
  std::map<std::string, PreferenceValue, std::less<>> values_;
};

// What the members of other kinds may take, written, all together: they are carried along
// untouched, and a file carrying more could no longer be written back within its limit.
inline constexpr std::size_t kMaxCarriedPreferenceBytes = 256 * 1024;

// Reads the text of a preferences file into `values` (members added or replaced): strings as
// strings, numbers as the nearest int (`note` hears of each one that was not an int), other
// members kept as they are. A member nested past kMaxJsonDepth, or one of another kind past
// kMaxCarriedPreferenceBytes, is left out on its own (named in `leftOut`) and the rest is read.
// False, leaving `values` untouched, when the text is not one JSON object (a NUL byte anywhere
// counts as damage). The file store and save imports both read so.
bool ReadPreferencesText(std::string_view text, PreferenceValues& values,
                         const std::function<void(const std::string& key, const std::string& problem)>& note = {},
                         std::vector<LeftOutMember>* leftOut = nullptr);

// The JSON object a file store writes for `values` (also what a save export holds).
std::string PreferencesText(const PreferenceValues& values, int indent = 2);

}  // namespace engine
