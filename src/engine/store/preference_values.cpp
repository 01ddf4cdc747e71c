#include "engine/store/preference_values.h"

namespace engine {

std::string PreferenceValues::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  return std::string(defaultValue);
}

int PreferenceValues::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const auto* number = std::get_if<int>(&it->second)) return *number;
  return defaultValue;
}

bool PreferenceValues::Has(std::string_view key) const {
  const auto it = values_.find(key);
  return it != values_.end() && !std::holds_alternative<KeptJson>(it->second);
}

bool PreferenceValues::Set(std::string_view key, PreferenceValue value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
    return true;
  }
  if (it->second == value) return false;
  it->second = std::move(value);
  return true;
}

bool PreferenceValues::Delete(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

bool PreferenceValues::Clear() {
  if (values_.empty()) return false;
  values_.clear();
  return true;
}

}  // namespace engine
