#pragma once
// Reading checked fields out of a table's JSON. A wrong field throws TableError inside the
// loader only; RunTableParse turns it into the single error line of a TableResult.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "content/data/table_result.h"
#include "engine/paint/color.h"

namespace engine {
class AssetFiles;
}

namespace content::data::detail {

using Json = nlohmann::json;

struct TableError {
  std::string entry;  // empty for faults of the whole file
  std::string message;
};

[[noreturn]] void Fail(std::string entry, std::string message);

// The fields of one JSON object, known by its entry name ("LightSword/rare[1] \"Katana_Rare_2\"").
class EntryReader {
 public:
  // Fails unless `value` is an object.
  EntryReader(const Json& value, std::string entry);

  const std::string& Entry() const { return entry_; }
  const Json& Value() const { return value_; }
  bool Has(const char* field) const { return value_.contains(field); }
  [[noreturn]] void Fail(const std::string& message) const;

  // Required fields: missing or of another type fails.
  std::string String(const char* field) const;
  std::string NonEmptyString(const char* field) const;
  int Int(const char* field) const;
  float Float(const char* field) const;  // any finite number
  bool Bool(const char* field) const;
  glm::vec2 Vec2(const char* field) const;       // [x, y]
  glm::vec3 Vec3(const char* field) const;       // [x, y, z]
  engine::Color Color(const char* field) const;  // "#RRGGBB" or "#RRGGBBAA"
  const Json& Array(const char* field) const;
  const Json& Object(const char* field) const;

  // Optional fields: missing gives the fallback, present but of another type still fails.
  bool Bool(const char* field, bool fallback) const;
  float Float(const char* field, float fallback) const;
  engine::Color Color(const char* field, engine::Color fallback) const;

 private:
  const Json& Field(const char* field) const;
  [[noreturn]] void WrongType(const char* field, const char* expected) const;

  const Json& value_;
  std::string entry_;
};

// The whole file as one JSON object; invalid JSON fails with the parser's position.
Json ParseTableText(std::string_view text);

// "#RRGGBB" / "#RRGGBBAA"; false for anything else.
bool ParseHexColor(std::string_view text, engine::Color& out);

std::string FormatTableError(std::string_view file, const TableError& error);

// Runs `parse` (which returns the table), turning any TableError into the result's error line.
template <class T, class Parse>
TableResult<T> RunTableParse(std::string_view file, Parse&& parse) {
  try {
    TableResult<T> result;
    result.table = parse();
    return result;
  } catch (const TableError& error) {
    return TableResult<T>::Failure(FormatTableError(file, error));
  } catch (const nlohmann::json::exception& error) {
    return TableResult<T>::Failure(FormatTableError(file, {{}, error.what()}));
  }
}

// The text of a shipped table, or a TableResult error when it cannot be read.
bool ReadTableFile(const engine::AssetFiles& assets, std::string_view file, std::string& text,
                   std::string& error);

}  // namespace content::data::detail
