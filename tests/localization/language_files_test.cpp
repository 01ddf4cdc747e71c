// The two shipped language files: every table at the size the game gives it, no entry empty, and
// the rich-text tags limited to the ones the labels draw.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "localization/language.h"

namespace {

std::string ReadShipped(const std::string& language) {
  std::ifstream in(std::string(STEELWAVE_SOURCE_DIR) + "/assets/Languages/" + language + ".json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LanguageFilesTest, BothFilesHoldEveryTableAtItsSizeWithNoEmptyEntry) {
  for (const char* language : {"en_US", "ru_RU"}) {
    SCOPED_TRACE(language);
    const ParsedLanguage parsed = ParseLanguage(ReadShipped(language));
    ASSERT_TRUE(parsed.language) << parsed.problem;
    EXPECT_EQ(parsed.problem, "");
    for (const LanguageTableInfo& info : kLanguageTables) {
      const Language::Table& table = *parsed.language->Find(info.name);
      EXPECT_EQ(table.size(), info.entries) << info.name;
      for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_NE(table[i].find_first_not_of(" \n"), std::string::npos) << info.name << " " << i << " is empty";
        // Only the tags rich-text labels draw, and only the coin among the sprites.
        static const std::regex kTag("<[^>]*>");
        static const std::regex kKnown("</?b>|<size=[0-9]+>|</size>|<sprite=0>");
        const std::string& text = table[i];
        for (auto tag = std::sregex_iterator(text.begin(), text.end(), kTag); tag != std::sregex_iterator(); ++tag)
          EXPECT_TRUE(std::regex_match(tag->str(), kKnown)) << info.name << " " << i << ": " << tag->str();
      }
    }
  }
}

// A text left untranslated would mix the languages on a screen.
TEST(LanguageFilesTest, TheRussianFileHasRussianWordsAndTheEnglishNone) {
  const ParsedLanguage en = ParseLanguage(ReadShipped("en_US"));
  const ParsedLanguage ru = ParseLanguage(ReadShipped("ru_RU"));
  ASSERT_TRUE(en.language && ru.language);
  auto cyrillic = [](const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
      if (text[i] == '\xD0' || text[i] == '\xD1') return true;  // lead bytes of U+0400..U+047F
    return false;
  };
  for (const LanguageTableInfo& info : kLanguageTables) {
    const Language::Table& english = *en.language->Find(info.name);
    const Language::Table& russian = *ru.language->Find(info.name);
    for (std::size_t i = 0; i < english.size() && i < russian.size(); ++i) {
      EXPECT_FALSE(cyrillic(english[i])) << info.name << " " << i;
      EXPECT_TRUE(cyrillic(russian[i])) << info.name << " " << i << ": " << russian[i];
    }
  }
}

}  // namespace
