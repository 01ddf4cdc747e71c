/*
 * Checks that preferences survive being exported and read back, and that anything else is turned
 * away with the right verdict. An export comes in two forms, a JSON text with a marker member and
 * a one-line code made of a prefix, the values in Base64url and a CRC-32 in hex; one reader
 * accepts both and tells them apart itself. Its outcome is Read, Empty, Foreign or Damaged, and
 * the values are of use only after Read. Some tests build codes by hand with the same encoding and
 * checksum functions, so that the refusal comes from the content and not from a wrong checksum.
 */
#include "engine/store/preferences_export.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/store/memory_preferences_store.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 3> kKeys{"SavedData", "GoldenCoinsAmount", "Language"};

// SavedData is itself JSON held in a string, so its quotes must survive another layer of JSON and
// come back as text, not as an object. NotExported is missing from kKeys and must not show up in
// an export.
MemoryPreferencesStore FilledStore() {
  MemoryPreferencesStore store;
  store.SetString("SavedData", R"({"weapons":["Katana_Rare_1"],"firstLaunch":false})");
  store.SetInt("GoldenCoinsAmount", 4321);
  store.SetString("Language", "ru_RU");
  store.SetString("NotExported", "x");
  return store;
}

TEST(PreferencesExportTest, FileAndCodeCarryTheKeysAsked) {
  const PreferencesExport exported = ExportPreferences(FilledStore(), kKeys);
  for (const std::string& text : {exported.fileText, exported.code}) {
    const ReadExport read = ReadPreferencesExport(text);
    ASSERT_EQ(read.outcome, ExportReading::Read) << read.problem;
    EXPECT_EQ(read.values.GetString("SavedData", ""), R"({"weapons":["Katana_Rare_1"],"firstLaunch":false})");
    EXPECT_EQ(read.values.GetInt("GoldenCoinsAmount", 0), 4321);
    EXPECT_EQ(read.values.GetString("Language", ""), "ru_RU");
    EXPECT_FALSE(read.values.Has("NotExported"));
  }
  // rfind with position 0 can match only at the very start, which makes this a test for the
  // prefix.
  EXPECT_EQ(exported.code.rfind("SW1.", 0), 0u);
  EXPECT_LT(exported.code.size(), 300u) << exported.code;
}

// An absent key leaves no trace, not even a zero or an empty string that would later look like a
// stored value.
TEST(PreferencesExportTest, AbsentKeysAreLeftOutAndAnEmptyStoreStillExports) {
  const PreferencesExport exported = ExportPreferences(MemoryPreferencesStore(), kKeys);
  const ReadExport read = ReadPreferencesExport(exported.code);
  ASSERT_EQ(read.outcome, ExportReading::Read) << read.problem;
  EXPECT_TRUE(read.values.All().empty());
}

TEST(PreferencesExportTest, ACodeSurvivesWhiteSpaceACopyAdds) {
  const std::string code = ExportPreferences(FilledStore(), kKeys).code;
  // The break after 20 characters falls inside the encoded values, so white space has to be
  // dropped from the middle as well as from both ends.
  std::string spaced = "  \n" + code.substr(0, 20) + " \n\t" + code.substr(20) + "\r\n";
  const ReadExport read = ReadPreferencesExport(spaced);
  ASSERT_EQ(read.outcome, ExportReading::Read) << read.problem;
  EXPECT_EQ(read.values.GetInt("GoldenCoinsAmount", 0), 4321);
}

TEST(PreferencesExportTest, EveryAlteredOrCutCodeIsRefusedAsDamaged) {
  const std::string code = ExportPreferences(FilledStore(), kKeys).code;
  // Every single character changed, each one a different way, and the code cut at every length.
  for (std::size_t at = 4; at < code.size(); ++at) {
    std::string altered = code;
    // An A becomes B and any other character becomes A, so the result always differs from the
    // original.
    altered[at] = altered[at] == 'A' ? 'B' : 'A';
    if (altered[at] == code[at]) continue;
    EXPECT_EQ(ReadPreferencesExport(altered).outcome, ExportReading::Damaged) << "changed at " << at;
  }
  for (std::size_t length = 4; length < code.size(); ++length)
    EXPECT_EQ(ReadPreferencesExport(code.substr(0, length)).outcome, ExportReading::Damaged) << "cut at " << length;
}

TEST(PreferencesExportTest, WhatIsNotOursIsForeignAndBrokenFilesAreDamaged) {
  struct Case {
    const char* text;
    ExportReading outcome;
  };
  const std::string otherJsonCode = "SW1." + EncodeBase64Url("[1]") + ".";
  // The marker decides between the two refusals. Without it, or with a value other than the number
  // 1, the text is Foreign; with it, a cut or malformed rest is Damaged.
  const Case cases[] = {
      {"", ExportReading::Empty},
      {" \n\t ", ExportReading::Empty},
      {"hello", ExportReading::Foreign},
      {"SW2.abc.00000000", ExportReading::Foreign},
      {R"({"GoldenCoinsAmount":5})", ExportReading::Foreign},
      {R"([1,2])", ExportReading::Foreign},
      {R"({"steelwave-save":1,)", ExportReading::Damaged},
      {R"({"steelwave-save":2,"preferences":{}})", ExportReading::Foreign},
      {R"({"steelwave-save":"1","preferences":{}})", ExportReading::Foreign},
      {R"({"steelwave-save":1})", ExportReading::Damaged},
      {R"({"steelwave-save":1,"preferences":[]})", ExportReading::Damaged},
      {R"({"steelwave-save":1,"preferences":{"Language":"en_US"})", ExportReading::Damaged},
      {"SW1.", ExportReading::Damaged},
      {"SW1.@@@@.00000000", ExportReading::Damaged},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPreferencesExport(c.text).outcome, c.outcome) << c.text;
  // Nested past the limit, in the file or in its values: refused, never followed down.
  const std::string deep = std::string(30000, '[') + std::string(30000, ']');
  EXPECT_EQ(ReadPreferencesExport(R"({"steelwave-save":1,"x":)" + deep + "}").outcome, ExportReading::Damaged);
  // The slice takes 100 opening and 100 closing brackets from around the middle, which makes a
  // balanced value 100 levels deep.
  const std::string deepValues = R"({"GoldenCoinsAmount":1,"x":)" + deep.substr(29900, 200) + "}";
  char deepCheck[9];
  // Eight zero-padded hex digits and the terminating NUL fill the 9 bytes exactly.
  std::snprintf(deepCheck, sizeof deepCheck, "%08x", unsigned(Crc32(deepValues)));
  const ReadExport deepCode = ReadPreferencesExport("SW1." + EncodeBase64Url(deepValues) + "." + deepCheck);
  EXPECT_EQ(deepCode.outcome, ExportReading::Damaged);
  // The checksum is correct, so this message shows that the values themselves were refused.
  EXPECT_EQ(deepCode.problem, "the code holds no values");
  // A code whose checksum fits but that holds no object of values is damaged.
  char check[9];
  std::snprintf(check, sizeof check, "%08x", unsigned(Crc32("[1]")));
  EXPECT_EQ(ReadPreferencesExport(otherJsonCode + check).outcome, ExportReading::Damaged);
}

TEST(PreferencesExportTest, ValuesAreReadAsThePreferencesFileReadsThem) {
  const ReadExport read = ReadPreferencesExport(
      R"({"steelwave-save":1,"preferences":{"GoldenCoinsAmount":1e12,"Language":"en_US","SavedData":true}})");
  ASSERT_EQ(read.outcome, ExportReading::Read) << read.problem;
  // 1e12 is beyond int and is clamped to its maximum, while the boolean below is left out.
  EXPECT_EQ(read.values.GetInt("GoldenCoinsAmount", 0), 2147483647);
  EXPECT_FALSE(read.values.Has("SavedData"));
  EXPECT_EQ(ReadPreferencesExport(std::string("{\"steelwave-save\":1,\"preferences\":{}}\0", 36)).outcome,
            ExportReading::Damaged);
  // This is nothing but spaces, yet the verdict is Damaged and not Empty: the size limit is
  // applied before the content is judged.
  EXPECT_EQ(ReadPreferencesExport(std::string(kMaxExportBytes + 1, ' ')).outcome, ExportReading::Damaged);
}

TEST(PreferencesExportTest, Base64UrlAndCrc32MatchTheirStandards) {
  EXPECT_EQ(EncodeBase64Url(""), "");
  EXPECT_EQ(EncodeBase64Url("f"), "Zg");
  EXPECT_EQ(EncodeBase64Url("foob"), "Zm9vYg");
  // The standard alphabet would give +/8 here; the URL form uses - and _ instead, and no padding
  // is added.
  EXPECT_EQ(EncodeBase64Url("\xfb\xff"), "-_8");
  std::string bytes;
  ASSERT_TRUE(DecodeBase64Url("Zm9vYmFy", bytes));
  EXPECT_EQ(bytes, "foobar");
  // Five characters leave one over after a group of four, and its 6 bits cannot make a byte. The
  // next case uses + from the standard alphabet.
  EXPECT_FALSE(DecodeBase64Url("Zm9vY", bytes));
  EXPECT_FALSE(DecodeBase64Url("Zm+v", bytes));
  // Two characters carry 12 bits, of which 8 form the byte. The 4 left over must be zero, as in
  // Zg; h sets the last one, so accepting it would give one byte two spellings.
  EXPECT_FALSE(DecodeBase64Url("Zh", bytes));
  EXPECT_EQ(Crc32("123456789"), 0xcbf43926u);
}

}  // namespace
}  // namespace engine
