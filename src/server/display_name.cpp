/*
 * Turns a raw name into the form to show and a lower-cased key, or into a refusal. The text is
 * trimmed and decoded to code points, so that length and letters are judged by character and not
 * by byte, then checked and encoded again in lower case. The first rule broken ends the check and
 * leaves name and key empty.
 */
#include "server/display_name.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

namespace server {

namespace {

// Character classes of every alphabet, whatever locale the process runs in.
locale_t UnicodeClasses() {
  // Made on first use and kept for the life of the process. Null where the system lacks this
  // locale; letters beyond ASCII are then refused.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  return locale;
}

// The code points of valid, shortest-form UTF-8 without surrogates; nullopt otherwise.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = std::uint8_t(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // The sequence must fit in the text: with 2 bytes left and extra = 2, the loop below would
    // read one byte past the end.
    if (i + std::size_t(extra) >= text.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = std::uint8_t(text[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = cp << 6 | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // The table is indexed by extra bytes and refuses overlong forms: C1 81 decodes to 0x41, below
    // the 0x80 that two bytes must reach.
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

// The reverse of DecodeUtf8 for one code point: U+0410 becomes D0 90.
void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

NameCheck CheckDisplayName(std::string_view raw) {
  NameCheck check;
  const std::size_t first = raw.find_first_not_of(' ');
  const std::string_view trimmed =
      first == std::string_view::npos ? std::string_view() : raw.substr(first, raw.find_last_not_of(' ') - first + 1);
  const std::optional<std::vector<char32_t>> points = DecodeUtf8(trimmed);
  if (!points) {
    check.refusal = "The name is not valid UTF-8 text.";
    return check;
  }
  // "Анна" is 8 bytes but counts as 4. An empty or all-space name arrives here with 0 points.
  if (points->size() < std::size_t(kMinNameLength) || points->size() > std::size_t(kMaxNameLength)) {
    check.refusal = "A name has " + std::to_string(kMinNameLength) + " to " + std::to_string(kMaxNameLength) +
                    " characters.";
    return check;
  }
  const locale_t classes = UnicodeClasses();
  char32_t previous = 0;
  for (const char32_t cp : *points) {
    if (cp == ' ' && previous == ' ') {
      check.refusal = "A name has no two spaces in a row.";
      return check;
    }
    const bool allowed = cp == ' ' || cp == '_' || cp == '-' || (cp >= '0' && cp <= '9') ||
                         (classes && cp >= 0x80 && iswalpha_l(wint_t(cp), classes)) ||
                         (cp < 0x80 && ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')));
    if (!allowed) {
      check.refusal = "A name holds only letters, digits, spaces, '_' and '-'.";
      return check;
    }
    previous = cp;
  }
  check.name = std::string(trimmed);
  // Lowered one code point at a time, so the key has as many as the name, though its byte length
  // can differ.
  for (const char32_t cp : *points)
    EncodeUtf8(classes ? char32_t(towlower_l(wint_t(cp), classes)) : cp, check.key);
  return check;
}

}  // namespace server
