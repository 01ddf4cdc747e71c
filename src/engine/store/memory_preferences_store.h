#pragma once
// A preferences store that keeps its values in memory only: what tests and bots use, so that no
// run touches the player's real saves. Flush counts calls and always succeeds; values set aside
// are kept in memory too.

#include <string>

#include "engine/store/preference_values.h"
#include "engine/store/preferences_store.h"

namespace engine {

class MemoryPreferencesStore : public PreferencesStore {
 public:
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
    return values_.GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override {
    values_.Set(key, std::string(value));
  }
  int GetInt(std::string_view key, int defaultValue = 0) const override {
    return values_.GetInt(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override { values_.Set(key, value); }

  bool HasKey(std::string_view key) const override { return values_.Has(key); }
  void DeleteKey(std::string_view key) override { values_.Delete(key); }
  void DeleteAll() override { values_.Clear(); }

  std::string SetAside(std::string_view key) override {
    if (!values_.Has(key)) return {};
    const std::string text = values_.GetString(key, std::to_string(values_.GetInt(key, 0)));
    setAside_.Set(key, text);
    values_.Delete(key);
    return "memory (" + std::string(key) + ")";
  }
  // The last value set aside under `key`, or an empty string.
  std::string SetAsideValue(std::string_view key) const { return setAside_.GetString(key, {}); }

  bool Flush() override {
    ++flushCount_;
    return true;
  }
  int FlushCount() const { return flushCount_; }

 private:
  PreferenceValues values_;
  PreferenceValues setAside_;
  int flushCount_ = 0;
};

}  // namespace engine
