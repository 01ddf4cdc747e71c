/*
 * Checks digests, encoding, random bytes and comparison against fixed expectations, then runs
 * player names through the display name check. The tests share no state, and the tables are walked
 * row by row with the input in the failure message.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/crypto.h"
#include "server/display_name.h"

namespace {

TEST(ServerCrypto, Sha256AndBase64UrlMatchTheirStandardVectors) {
  EXPECT_EQ(server::Hex(server::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(server::Hex(server::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Lengths one to six cover each remainder modulo three, and the expected texts carry no padding.
  // The last pair needs the URL alphabet: fb ff splits into the six-bit values 62, 63 and 60,
  // giving "-_8".
  const std::pair<const char*, const char*> vectors[] = {{"", ""},          {"f", "Zg"},         {"fo", "Zm8"},
                                                         {"foo", "Zm9v"},   {"foob", "Zm9vYg"},  {"fooba", "Zm9vYmE"},
                                                         {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "-_8"}};
  for (const auto& [bytes, text] : vectors) EXPECT_EQ(server::Base64Url(bytes), text) << text;
}

TEST(ServerCrypto, RandomSecretsDifferAndCompareOnlyWhenEqual) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string secret = server::RandomBytes(32);
    EXPECT_EQ(secret.size(), 32u);
    seen.insert(secret);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_TRUE(server::ConstantTimeEqual("abc", "abc"));
  EXPECT_TRUE(server::ConstantTimeEqual("", ""));
  EXPECT_FALSE(server::ConstantTimeEqual("abc", "abd"));
  EXPECT_FALSE(server::ConstantTimeEqual("abc", "abcd"));
  // The explicit length of 3 keeps the bytes after the NUL; as plain C strings both would end at
  // "a" and be equal.
  EXPECT_FALSE(server::ConstantTimeEqual(std::string("a\0b", 3), std::string("a\0c", 3)));
}

TEST(ServerDisplayName, KeysFoldTheCaseOfEveryAlphabetAndBadTextIsRefused) {
  struct Case {
    const char* raw;
    const char* key;  // null: refused
  };
  // The broken UTF-8 rows are a stray ff, an overlong slash (c0 af), a sequence cut short (e2 80)
  // and an encoded surrogate (ed a0 80). Splitting a literal after an escape stops the following
  // letters from being read as hex digits.
  const Case cases[] = {
      {"Анна", "анна"},           {"АННА", "анна"},          {"  Ωmega  ", "ωmega"},  {"Zoë_99", "zoë_99"},
      {"中文名字", "中文名字"},   {"ab", nullptr},           {"a\xff" "bc", nullptr}, {"\xc0\xaf" "abc", nullptr},
      {"abc\xe2\x80", nullptr},   {"\xed\xa0\x80" "abc", nullptr}, {"abc\u200b", nullptr}, {"😀😀😀", nullptr},
      {"a  b", nullptr},          {"      ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const server::NameCheck check = server::CheckDisplayName(c.raw);
    EXPECT_EQ(check.ok(), c.key != nullptr) << check.refusal;
    if (c.key) {
      EXPECT_EQ(check.key, c.key);
    }
  }
}

}  // namespace
