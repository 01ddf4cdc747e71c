/*
 * Converts between UTF-8 bytes and code points. Decoding runs through NextCodepoint, which
 * DecodeUtf8 repeats until it reports the end; encoding runs through AppendUtf8, which EncodeUtf8
 * repeats for each code point. Both directions put U+FFFD in place of what is not valid, so
 * neither has a failure result to check.
 */
#include "engine/text/utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool NextCodepoint(std::string_view text, std::size_t& pos, char32_t& codepoint) {
  if (pos >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    codepoint = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    // `smallest` is the lowest value that needs this many bytes: C0 80 decodes to 0, which is
    // below 0x80, and is refused as overlong.
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  }
  // Stored before the checks so that every early return below already reports the replacement.
  codepoint = kReplacementCharacter;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return true;
  }
  for (int i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) {
      ++pos;
      return true;
    }
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (byte & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < smallest || value > 0x10FFFF || surrogate) {
    ++pos;
    return true;
  }
  codepoint = value;
  pos += length;
  return true;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Every code point consumes at least one byte, so the byte count is always enough room.
  out.reserve(text.size());
  std::size_t pos = 0;
  char32_t codepoint = 0;
  while (NextCodepoint(text, pos, codepoint)) out.push_back(codepoint);
  return out;
}

void AppendUtf8(std::string& out, char32_t codepoint) {
  // Replaced first, so the branches below see only values that fit in one to four bytes.
  if (codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) codepoint = kReplacementCharacter;
  if (codepoint < 0x80) {
    out.push_back(static_cast<char>(codepoint));
  } else if (codepoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  } else if (codepoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t codepoint : text) AppendUtf8(out, codepoint);
  return out;
}

}  // namespace engine
