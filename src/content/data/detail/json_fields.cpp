/*
 * Turns JSON text into checked values and reports the first fault as an error naming the file and,
 * where there is one, the entry. ParseTableText yields the root object, and an EntryReader wraps
 * one object within it. Its getters go through Field for presence, then check the type before
 * converting, and end in Fail on a mismatch. Fail throws TableError, which must stay inside
 * RunTableParse; there FormatTableError makes it a single line. ReadTableFile stands apart and
 * reports by return value, as reading comes before parsing.
 */
#include "content/data/detail/json_fields.h"

#include <cmath>

#include "engine/store/asset_files.h"
#include "engine/store/json_limits.h"

namespace content::data::detail {
namespace {

// Returns -1 for a character that is not a hex digit, which ParseHexColor tests before combining
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Quoted(const char* field) { return std::string("\"") + field + "\""; }

}  // namespace

void Fail(std::string entry, std::string message) { throw TableError{std::move(entry), std::move(message)}; }

// Keeps a reference to the JSON value, not a copy, so the parsed document must outlive the reader.
// The entry name is set before the check because Fail puts it in the error.
EntryReader::EntryReader(const Json& value, std::string entry) : value_(value), entry_(std::move(entry)) {
  if (!value_.is_object()) Fail("is not an object");
}

// The qualifier is needed: inside the class, plain Fail finds this one-argument member instead of
// the free function.
void EntryReader::Fail(const std::string& message) const { detail::Fail(entry_, message); }

// Returns a reference into the document, valid only while that document lives. A field holding
// null counts as present and is left to the caller's type check.
const Json& EntryReader::Field(const char* field) const {
  const auto it = value_.find(field);
  if (it == value_.end()) Fail("missing field " + Quoted(field));
  return *it;
}

void EntryReader::WrongType(const char* field, const char* expected) const {
  Fail("field " + Quoted(field) + " must be " + expected);
}

std::string EntryReader::String(const char* field) const {
  const Json& value = Field(field);
  if (!value.is_string()) WrongType(field, "a string");
  return value.get<std::string>();
}

std::string EntryReader::NonEmptyString(const char* field) const {
  std::string text = String(field);
  if (text.empty()) Fail("field " + Quoted(field) + " is empty");
  return text;
}

int EntryReader::Int(const char* field) const {
  const Json& value = Field(field);
  // A number written with a fraction, such as 3.0, is not an integer to the parser and is refused.
  if (!value.is_number_integer()) WrongType(field, "an integer");
  const auto number = value.get<std::int64_t>();
  // Compared in 64 bits before narrowing: 3000000000 is rejected here, where a 32-bit int could
  // not hold it.
  if (number < -1000000000 || number > 1000000000) WrongType(field, "an integer of sane size");
  return int(number);
}

float EntryReader::Float(const char* field) const {
  const Json& value = Field(field);
  // Whole numbers pass too, so a table may write 2 for 2.0.
  if (!value.is_number()) WrongType(field, "a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > 1.0e9) WrongType(field, "a finite number");
  return float(number);
}

bool EntryReader::Bool(const char* field) const {
  const Json& value = Field(field);
  if (!value.is_boolean()) WrongType(field, "true or false");
  return value.get<bool>();
}

glm::vec2 EntryReader::Vec2(const char* field) const {
  const Json& value = Field(field);
  // The size test comes before the indexing, so a short array fails with the message and its
  // missing elements are never touched.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    WrongType(field, "an array of 2 numbers");
  return {value[0].get<float>(), value[1].get<float>()};
}

glm::vec3 EntryReader::Vec3(const char* field) const {
  const Json& value = Field(field);
  if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
      !value[2].is_number())
    WrongType(field, "an array of 3 numbers");
  return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

engine::Color EntryReader::Color(const char* field) const {
  const Json& value = Field(field);
  engine::Color color;
  // The string check must come first, since converting another type would throw the JSON library's
  // own error, which lacks the entry name.
  if (!value.is_string() || !ParseHexColor(value.get<std::string>(), color))
    WrongType(field, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  return color;
}

const Json& EntryReader::Array(const char* field) const {
  const Json& value = Field(field);
  if (!value.is_array()) WrongType(field, "an array");
  return value;
}

const Json& EntryReader::Object(const char* field) const {
  const Json& value = Field(field);
  if (!value.is_object()) WrongType(field, "an object");
  return value;
}

// The fallback covers only an absent field; a null or mistyped one goes to the required getter and
// fails.
bool EntryReader::Bool(const char* field, bool fallback) const { return Has(field) ? Bool(field) : fallback; }

float EntryReader::Float(const char* field, float fallback) const {
  return Has(field) ? Float(field) : fallback;
}

engine::Color EntryReader::Color(const char* field, engine::Color fallback) const {
  return Has(field) ? Color(field) : fallback;
}

Json ParseTableText(std::string_view text) {
  Json parsed;
  std::string problem;
  // The empty entry marks a fault of the whole file, so FormatTableError leaves that part out.
  if (!engine::ParseJsonWithin(text, parsed, problem)) detail::Fail({}, "invalid JSON: " + problem);
  if (!parsed.is_object()) detail::Fail({}, "the file must hold one JSON object");
  return parsed;
}

// Writes the output only on success. "#FF8000" gives 255/255 = 1, 128/255, about 0.502, and 0.
bool ParseHexColor(std::string_view text, engine::Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha starts at 1, so the six-digit form is opaque; the eight-digit form overwrites it on the
  // fourth pass.
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    channels[c] = float(high * 16 + low) / 255.0f;
  }
  out = engine::Color{channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Gives "file: entry: message", or "file: message" when the entry is empty.
std::string FormatTableError(std::string_view file, const TableError& error) {
  std::string line(file);
  if (!error.entry.empty()) line += ": " + error.entry;
  return line + ": " + error.message;
}

// On failure only the error is set and the text stays as the caller passed it.
bool ReadTableFile(const engine::AssetFiles& assets, std::string_view file, std::string& text,
                   std::string& error) {
  const engine::AssetRequest request = assets.Read(file);
  if (!request.Succeeded()) {
    error = std::string(file) + ": cannot be read from the assets folder \"" + assets.Root() + "\"";
    return false;
  }
  text = request.Text();
  return true;
}

}  // namespace content::data::detail
