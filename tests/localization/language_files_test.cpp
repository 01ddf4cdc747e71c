// The two shipped language files: every table at the size the game gives it, no entry empty, and
// the rich-text tags limited to the ones the labels draw.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "localization/language.h"

namespace {

std::string ReadShipped(const std::string& language) {
  std::ifstream in(std::string(STEELWAVE_SOURCE_DIR) + "/assets/Languages/" + language + ".json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every "<...>" of a text.
std::vector<std::string> Tags(const std::string& text) {
  std::vector<std::string> tags;
  for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const std::size_t close = text.find('>', open);
    tags.push_back(text.substr(open, close == std::string::npos ? std::string::npos : close - open + 1));
  }
  return tags;
}

// Only the tags rich-text labels draw, and only the coin among the sprites.
bool IsKnownTag(const std::string& tag) {
  if (tag == "<b>" || tag == "</b>" || tag == "</size>" || tag == "<sprite=0>") return true;
  const std::string size = "<size=";
  if (tag.rfind(size, 0) != 0 || tag.size() <= size.size() + 1 || tag.back() != '>') return false;
  const std::string digits = tag.substr(size.size(), tag.size() - size.size() - 1);
  return digits.find_first_not_of("0123456789") == std::string::npos;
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
        for (const std::string& tag : Tags(table[i]))
          EXPECT_TRUE(IsKnownTag(tag)) << info.name << " " << i << ": " << tag;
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
