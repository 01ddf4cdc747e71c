#pragma once
// The in-memory table behind every preferences store: key to string-or-int, kept in key order so
// that what is written to disk never depends on insertion history. Only the stores use it.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<std::string, int>;

class PreferenceValues {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  int GetInt(std::string_view key, int defaultValue) const;
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

  // Each returns whether the table changed.
  bool Set(std::string_view key, PreferenceValue value);
  bool Delete(std::string_view key);
  bool Clear();

  const std::map<std::string, PreferenceValue, std::less<>>& All() const { return values_; }

 private:
  std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace engine
