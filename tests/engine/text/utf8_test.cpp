/*
 * Checks DecodeUtf8 on well-formed and broken byte strings from a table, EncodeUtf8 by a round
 * trip, and NextCodepoint on a single letter. Broken input is expected to yield replacement
 * characters, not an error.
 */
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DecodeCase {
  const char* label;
  std::string bytes;
  std::u32string expected;
};

class DecodeUtf8Test : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, DecodesOrReplaces) {
  EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected);
}

constexpr char32_t R = kReplacementCharacter;

// Broken bytes are replaced one for one: the surrogate's three bytes give three R, while a lead
// byte cut short by Z costs one R and leaves Z intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8Test,
    ::testing::Values(
        DecodeCase{"Ascii", "Final Score: 0", U"Final Score: 0"},
        DecodeCase{"Cyrillic", "Финальный счет: Ёё", U"Финальный счет: Ёё"},
        DecodeCase{"ThreeAndFourBytes", "\xE2\x80\x94\xE2\x80\xA6\xF0\x9F\x98\x80", U"—…\U0001F600"},
        DecodeCase{"LoneContinuation", "a\x80z", {U'a', R, U'z'}},
        DecodeCase{"TruncatedAtEnd", "\xD0", {R}},
        DecodeCase{"TruncatedBeforeAscii", "\xD0Z", {R, U'Z'}},
        DecodeCase{"Overlong", "\xC0\xAF", {R, R}},
        DecodeCase{"Surrogate", "\xED\xA0\x80!", {R, R, R, U'!'}},
        DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
        DecodeCase{"InvalidLeadBytes", "\xFF\xFEok", {R, R, U'o', U'k'}},
        DecodeCase{"Empty", "", U""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Utf8, EncodingRoundTripsAndReplacesWhatCannotBeWritten) {
  const std::u32string text = U"Монет собрано: 7 — «ok» \U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
  // A surrogate and a value past 0x10FFFF each come out as EF BF BD, the bytes of U+FFFD.
  EXPECT_EQ(EncodeUtf8(std::u32string{char32_t(0xD800), char32_t(0x110000)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, NextCodepointStopsAtTheEnd) {
  const std::string text = "Ж";
  std::size_t pos = 0;
  char32_t c = 0;
  ASSERT_TRUE(NextCodepoint(text, pos, c));
  EXPECT_EQ(c, U'Ж');
  // The position counts bytes, and this letter takes two.
  EXPECT_EQ(pos, 2u);
  EXPECT_FALSE(NextCodepoint(text, pos, c));
}

}  // namespace
}  // namespace engine
