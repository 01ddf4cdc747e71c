/*
 * Converts preferences between JSON text and a typed table of strings, ints and carried JSON.
 * ReadPreferencesText fills the table through Set and PreferencesText writes it out; values of
 * other kinds travel between the two as compact JSON text that the getters do not return. Set,
 * Delete and Clear report whether they changed anything, which FilePreferencesStore gathers into
 * the flag that lets Flush skip a needless write.
 */
#include "engine/store/preference_values.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The int nearest to a number that is not one (beyond the range, or with a fraction), rounding
// toward zero.
int NearestInt(const nlohmann::json& number) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  // Unsigned comes first because is_number_integer is true for it too, and a value past the int64
  // range would turn negative there. 3000000000 gives 2147483647.
  if (number.is_number_unsigned())
    return number.get<std::uint64_t>() > std::uint64_t(kMax) ? kMax : int(number.get<std::uint64_t>());
  if (number.is_number_integer()) return int(std::clamp<std::int64_t>(number.get<std::int64_t>(), kMin, kMax));
  const double whole = std::trunc(number.get<double>());
  // The bounds are tested before the cast, since converting an out-of-range double to int is
  // undefined. 2.9 gives 2, -2.9 gives -2 and 1e300 gives kMax.
  if (!(whole < double(kMax))) return whole > 0 ? kMax : kMin;  // NaN cannot come out of JSON
  return whole < double(kMin) ? kMin : int(whole);
}

}  // namespace

bool ReadPreferencesText(std::string_view text, PreferenceValues& values,
                         const std::function<void(const std::string& key, const std::string& problem)>& note,
                         std::vector<LeftOutMember>* leftOut) {
  // The JSON reader stops at a NUL byte; a file holding one (zero-filled after a crash) is damaged.
  if (text.find('\0') != std::string_view::npos) return false;
  nlohmann::json parsed;
  std::vector<LeftOutMember> left;
  // Strings and ints are the store's own kinds; members of other kinds are only carried along.
  const auto carried = [](std::string_view, const nlohmann::json& value) {
    return !value.is_string() && !value.is_number();
  };
  // `values` is untouched up to here, so a refused text leaves it as it was; an accepted one is
  // merged over what it already holds.
  if (!ReadJsonObjectWithin(text, parsed, left, kMaxCarriedPreferenceBytes, carried)) return false;
  for (const auto& [key, value] : parsed.items()) {
    if (value.is_string()) {
      values.Set(key, value.get<std::string>());
    } else if (!value.is_number()) {
      values.Set(key, KeptJson{value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    } else {
      const int nearest = NearestInt(value);
      values.Set(key, nearest);
      // A float is noted even when whole, as 5.0 is stored as the int 5; an integer is noted only
      // when clamping changed it.
      if (note && (value.is_number_float() || nlohmann::json(nearest) != value))
        note(key, "holds " + value.dump() + ", which is not an int; read as " + std::to_string(nearest));
    }
  }
  if (leftOut) *leftOut = std::move(left);
  return true;
}

std::string PreferencesText(const PreferenceValues& values, int indent) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values.All()) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      object[key] = *text;
    } else if (const auto* number = std::get_if<int>(&value)) {
      object[key] = *number;
    } else {
      nlohmann::json kept;
      std::string problem;
      // Kept text that does not parse is dropped from the output instead of failing the whole
      // write.
      if (ParseJsonWithin(std::get<KeptJson>(value).text, kept, problem)) object[key] = std::move(kept);
    }
  }
  // The replace handler writes invalid UTF-8 as U+FFFD, where the default one would throw.
  return object.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace) + (indent >= 0 ? "\n" : "");
}

std::string PreferenceValues::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
  // An int is not converted to text; the stores' SetAside relies on this by passing the int's
  // digits as the default.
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
  // A carried member counts as absent here, though Set can overwrite it and Delete can remove it.
  return it != values_.end() && !std::holds_alternative<KeptJson>(it->second);
}

bool PreferenceValues::Set(std::string_view key, PreferenceValue value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
    return true;
  }
  // Values of different kinds are unequal, so replacing the int 1 with the string "1" counts as a
  // change.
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
