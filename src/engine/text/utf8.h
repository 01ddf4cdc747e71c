#pragma once
// UTF-8 decoding for every text the game shows: language files, names typed into data tables and
// texts built by code. Malformed input never stops decoding; each bad sequence reads as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads the code point starting at `pos` and moves `pos` past it. A malformed, overlong,
// surrogate or truncated sequence yields kReplacementCharacter and consumes one byte, so the
// next valid character is still found. Returns false only when `pos` is already at the end.
bool NextCodepoint(std::string_view text, std::size_t& pos, char32_t& codepoint);

std::u32string DecodeUtf8(std::string_view text);

// Code points above U+10FFFF and surrogates are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codepoint);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
