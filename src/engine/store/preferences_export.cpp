/*
 * Packs chosen preferences into a save file's text and a code, and reads either one back. Both
 * forms start from the JSON that PreferencesText writes: the file wraps it in an object with a
 * format number, the code in a prefix, URL-safe base64 and a CRC-32. Reading picks the route from
 * the first characters after trimming, and both routes end in ReadPreferencesText. A refused read
 * starts from a fresh result, so it carries an outcome and a reason but no values.
 */
#include "engine/store/preferences_export.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr const char* kFormatMember = "steelwave-save";
constexpr const char* kValuesMember = "preferences";
// Compared for equality when a file is read, so raising it refuses files written before. Codes
// don't carry this number; their prefix plays that part.
constexpr int kFormatVersion = 1;
constexpr std::string_view kCodePrefix = "SW1.";
constexpr char kCodeSeparator = '.';
// A character's position is its six-bit value. DecodeBase64Url works out the same mapping from
// character ranges, so the two must change together.
constexpr const char* kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The ordered JSON type keeps the format member first; a sorting one would put "preferences" ahead
// of it. Invalid UTF-8 is replaced on writing instead of throwing.
std::string ExportText(const PreferenceValues& values, int indent) {
  nlohmann::ordered_json file;
  file[kFormatMember] = kFormatVersion;
  file[kValuesMember] = nlohmann::ordered_json::parse(PreferencesText(values, -1));
  return file.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

ReadExport Refused(ExportReading outcome, std::string problem) {
  ReadExport read;
  read.outcome = outcome;
  read.problem = std::move(problem);
  return read;
}

// The cast matters: std::isspace is undefined for a negative char, which UTF-8 bytes are where
// char is signed.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

ReadExport ReadFileText(std::string_view text) {
  nlohmann::json file;
  std::string problem;
  if (!ParseJsonWithin(text, file, problem)) return Refused(ExportReading::Damaged, "it is not valid JSON (" + problem + ")");
  const auto format = file.is_object() ? file.find(kFormatMember) : file.end();
  if (!file.is_object() || format == file.end())
    return Refused(ExportReading::Foreign, "it is not a Steelwave save");
  // Only an integer passes: 1.0 or "1" is refused like another version.
  if (!format->is_number_integer() || format->get<std::int64_t>() != kFormatVersion)
    return Refused(ExportReading::Foreign, "it is a save of another version (" + format->dump() + ")");
  const auto values = file.find(kValuesMember);
  if (values == file.end() || !values->is_object()) return Refused(ExportReading::Damaged, "it holds no values");
  ReadExport read;
  if (!ReadPreferencesText(values->dump(), read.values)) return Refused(ExportReading::Damaged, "its values cannot be read");
  // Kept as parsed, so a number such as 12.75 stays visible here while `values` holds the nearest
  // int, 13.
  read.members = *values;
  read.outcome = ExportReading::Read;
  return read;
}

// Expects text that already starts with kCodePrefix, unbroken by white space; that keeps the
// substr below in range.
ReadExport ReadCode(std::string_view text) {
  std::string code;
  for (const char c : text)
    if (!IsSpace(c)) code += c;
  const std::string_view body = std::string_view(code).substr(kCodePrefix.size());
  // The separator is not a base64 character, so an extra one left in the payload makes decoding
  // fail.
  const std::size_t separator = body.rfind(kCodeSeparator);
  if (separator == std::string_view::npos) return Refused(ExportReading::Damaged, "the code is cut short");
  std::string bytes;
  if (!DecodeBase64Url(body.substr(0, separator), bytes))
    return Refused(ExportReading::Damaged, "the code holds characters a code cannot hold");
  const std::string_view check = body.substr(separator + 1);
  char expected[9];
  std::snprintf(expected, sizeof expected, "%08x", unsigned(Crc32(bytes)));
  // Compared as text: the check must be exactly eight lowercase hex digits, leading zeros
  // included.
  if (check != expected) return Refused(ExportReading::Damaged, "the code's checksum does not match");
  ReadExport read;
  std::string problem;
  if (!ParseJsonWithin(bytes, read.members, problem) || !read.members.is_object() ||
      !ReadPreferencesText(bytes, read.values))
    return Refused(ExportReading::Damaged, "the code holds no values");
  read.outcome = ExportReading::Read;
  return read;
}

}  // namespace

PreferencesExport ExportPreferences(const PreferencesStore& store, std::span<const std::string_view> keys) {
  PreferenceValues values;
  for (const std::string_view key : keys) {
    if (!store.HasKey(key)) continue;
    // A key holds a string or an int; the int's default tells the two apart.
    const std::string text = store.GetString(key, "\x01");
    if (text != "\x01")
      values.Set(key, text);
    else
      values.Set(key, store.GetInt(key, 0));
  }
  PreferencesExport out;
  out.fileText = ExportText(values, 2) + "\n";
  // The code's prefix names the format, so the code carries the values alone.
  const std::string compact = PreferencesText(values, -1);
  char check[9];
  // The checksum covers the JSON bytes before encoding, which is what ReadCode has in hand after
  // decoding.
  std::snprintf(check, sizeof check, "%08x", unsigned(Crc32(compact)));
  out.code = std::string(kCodePrefix) + EncodeBase64Url(compact) + kCodeSeparator + check;
  // The reader takes no more than this; an export it would refuse is not made.
  const std::size_t longer = std::max(out.fileText.size(), out.code.size());
  if (longer > kMaxExportBytes) {
    out = PreferencesExport{};
    out.problem = "the save would take " + std::to_string(longer / 1024) + " KB, more than the " +
                  std::to_string(kMaxExportBytes / 1024) + " KB an import reads";
  }
  return out;
}

// The size limit counts the text as given, surrounding white space included, and is tested before
// any other work.
ReadExport ReadPreferencesExport(std::string_view text) {
  if (text.size() > kMaxExportBytes)
    return Refused(ExportReading::Damaged, "it is larger than " + std::to_string(kMaxExportBytes / 1024) + " KB");
  if (text.find('\0') != std::string_view::npos) return Refused(ExportReading::Damaged, "it holds a NUL byte");
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty()) return Refused(ExportReading::Empty, "nothing was given");
  if (StartsWith(trimmed, kCodePrefix)) return ReadCode(trimmed);
  if (trimmed.front() == '{') return ReadFileText(trimmed);
  return Refused(ExportReading::Foreign, "it is neither a Steelwave save file nor a save code");
}

// Bytes enter `bits` from the right and leave six at a time from the top; bits already written may
// overflow harmlessly.
std::string EncodeBase64Url(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : bytes) {
    bits = (bits << 8) | static_cast<unsigned char>(c);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kBase64Url[(bits >> count) & 63];
    }
  }
  // Two or four leftover bits are padded with zeros on the right: "M" (01001101) gives 19 and 16,
  // so "TQ".
  if (count > 0) out += kBase64Url[(bits << (6 - count)) & 63];
  return out;
}

// On false, `bytes` may hold what was decoded so far. "TQ" gives "M", but "TR" leaves 0001 over
// and is refused.
bool DecodeBase64Url(std::string_view text, std::string& bytes) {
  bytes.clear();
  // One character left over carries too few bits for a byte: the code was cut.
  if (text.size() % 4 == 1) return false;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '-') value = 62;
    else if (c == '_') value = 63;
    if (value < 0) return false;
    bits = (bits << 6) | std::uint32_t(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += char((bits >> count) & 0xff);
    }
  }
  // The bits past the last byte are zero in every encoding; others mean an altered last letter.
  return (bits & ((1u << count) - 1)) == 0;
}

// Table-driven, low bit first: each table entry is the effect of one byte's eight shifts. The
// table is built once, on the first call. Empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (const char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

}  // namespace engine
