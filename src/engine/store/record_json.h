#pragma once
// Plain records to and from JSON text, for the saved record and the language tables. A record
// lists its fields once, in declared order:
//
//   struct Settings {
//     bool music = true;
//     std::vector<std::string> weapons;
//     template <class V> void Fields(V& v) { v("music", music); v("weapons", weapons); }
//   };
//
// ToJson writes one object, members named and ordered as listed, without whitespace.
// FromJsonOverwrite overwrites the fields member by member: unknown members are ignored, missing
// ones and ones of the wrong type keep the field's value, and an array replaces a vector whole.
// Field types: bool, int, float, double, std::string, std::vector of any of them, and records;
// another type joins by specialising JsonValue<T> with Write and Read.

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

template <class T, class Enable = void>
struct JsonValue;

namespace detail {

bool FloatFromJson(double in, float& value);
double ShortestJsonDouble(float value);
void LogInvalidJson(std::string_view what, std::string_view problem);

template <class T>
T& Mutable(const T& record) {
  // Fields() serves reading and writing alike; the writer only reads through the references.
  return const_cast<T&>(record);
}

struct FieldWriter {
  OrderedJson& out;
  template <class T>
  void operator()(const char* name, const T& value) {
    JsonValue<T>::Write(out[name], value);
  }
};

struct FieldReader {
  const OrderedJson& in;
  template <class T>
  void operator()(const char* name, T& value) {
    const auto it = in.find(name);
    if (it != in.end()) JsonValue<T>::Read(*it, value);
  }
};

}  // namespace detail

// A type with `template <class V> void Fields(V& v)` that calls v(name, field) per field.
template <class T>
concept JsonRecord = requires(T& record, detail::FieldReader& reader) { record.Fields(reader); };

template <>
struct JsonValue<bool> {
  static void Write(OrderedJson& out, bool value) { out = value; }
  static bool Read(const OrderedJson& in, bool& value) {
    if (!in.is_boolean()) return false;
    value = in.get<bool>();
    return true;
  }
};

template <>
struct JsonValue<int> {
  static void Write(OrderedJson& out, int value) { out = value; }
  static bool Read(const OrderedJson& in, int& value) {
    if (in.is_number_unsigned()) {
      const auto number = in.get<std::uint64_t>();
      if (number > std::uint64_t(std::numeric_limits<int>::max())) return false;
      value = int(number);
      return true;
    }
    if (!in.is_number_integer()) return false;
    const auto number = in.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      return false;
    value = int(number);
    return true;
  }
};

template <>
struct JsonValue<float> {
  static void Write(OrderedJson& out, float value) { out = detail::ShortestJsonDouble(value); }
  static bool Read(const OrderedJson& in, float& value) {
    return in.is_number() && detail::FloatFromJson(in.get<double>(), value);
  }
};

template <>
struct JsonValue<double> {
  static void Write(OrderedJson& out, double value) { out = value; }
  static bool Read(const OrderedJson& in, double& value) {
    if (!in.is_number()) return false;
    value = in.get<double>();
    return true;
  }
};

template <>
struct JsonValue<std::string> {
  static void Write(OrderedJson& out, const std::string& value) { out = value; }
  static bool Read(const OrderedJson& in, std::string& value) {
    if (!in.is_string()) return false;
    value = in.get<std::string>();
    return true;
  }
};

template <class T>
struct JsonValue<std::vector<T>> {
  static void Write(OrderedJson& out, const std::vector<T>& values) {
    out = OrderedJson::array();
    for (const T& value : values) {
      OrderedJson element;
      JsonValue<T>::Write(element, value);
      out.push_back(std::move(element));
    }
  }
  // All or nothing: one element of the wrong type keeps the whole vector as it was.
  static bool Read(const OrderedJson& in, std::vector<T>& values) {
    if (!in.is_array()) return false;
    std::vector<T> read;
    read.reserve(in.size());
    for (const OrderedJson& element : in) {
      T value{};
      if (!JsonValue<T>::Read(element, value)) return false;
      read.push_back(std::move(value));
    }
    values = std::move(read);
    return true;
  }
};

template <JsonRecord T>
struct JsonValue<T> {
  static void Write(OrderedJson& out, const T& record) {
    out = OrderedJson::object();
    detail::FieldWriter writer{out};
    detail::Mutable(record).Fields(writer);
  }
  static bool Read(const OrderedJson& in, T& record) {
    if (!in.is_object()) return false;
    detail::FieldReader reader{in};
    record.Fields(reader);
    return true;
  }
};

template <JsonRecord T>
OrderedJson ToJsonValue(const T& record) {
  OrderedJson out;
  JsonValue<T>::Write(out, record);
  return out;
}

// One JSON object, members in declared order, no whitespace; invalid UTF-8 in strings is
// replaced rather than failing the write.
template <JsonRecord T>
std::string ToJson(const T& record) {
  return ToJsonValue(record).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// Parses `text` into `out`; on invalid JSON (or JSON that is not an object) leaves `out`
// untouched, logs one line naming `what`, and returns false; so does JSON nested deeper than
// kMaxJsonDepth. Never throws for anything in `text`.
bool ParseJsonObject(std::string_view text, OrderedJson& out, std::string_view what);

// Overwrites `record` from `text` as described at the top; on text that cannot be read leaves it
// untouched, logs one line naming `what` and returns false. Never throws for anything in `text`.
template <JsonRecord T>
bool FromJsonOverwrite(std::string_view text, T& record, std::string_view what = "record") {
  OrderedJson parsed;
  if (!ParseJsonObject(text, parsed, what)) return false;
  // Read into a copy, so that a reader giving up half-way leaves the record whole.
  T read = record;
  try {
    JsonValue<T>::Read(parsed, read);
  } catch (const nlohmann::json::exception& error) {
    detail::LogInvalidJson(what, error.what());
    return false;
  }
  record = std::move(read);
  return true;
}

}  // namespace engine
