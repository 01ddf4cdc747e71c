// The system language from a table of environments, named as the language manager expects.

#include "engine/store/system_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

// The cases fix the order: LANGUAGE wins over LC_ALL, and LC_ALL and LC_MESSAGES each win over
// LANG. An empty variable is passed over, while "C" counts as set and means English. LC_CTYPE has
// no say.
TEST(SystemLanguageTest, TakesTheFirstSetVariableInPriorityOrder) {
  struct Case {
    // The transparent comparison lets find take the string_view directly.
    std::map<std::string, std::string, std::less<>> env;
    const char* expected;
  };
  // LANGUAGE may be a list: "uk:ru:en" gives its first entry, and ":ru" skips the empty one to
  // reach Russian.
  const Case cases[] = {
      {{{"LANG", "ru_RU.UTF-8"}}, "Russian"},
      {{{"LANG", "uk_UA.UTF-8"}}, "Ukrainian"},
      {{{"LANG", "be_BY@latin"}}, "Belarusian"},
      {{{"LANG", "de_DE.UTF-8"}}, "German"},
      {{{"LANG", "en_GB"}}, "English"},
      {{{"LANG", "C"}}, "English"},
      {{{"LANG", "POSIX"}}, "English"},
      {{{"LANG", "C.UTF-8"}}, "English"},
      {{{"LANG", "xx_YY"}}, "Unknown"},
      {{}, "Unknown"},
      {{{"LANG", ""}, {"LANGUAGE", ""}}, "Unknown"},
      {{{"LANGUAGE", "uk:ru:en"}, {"LC_ALL", "de_DE"}, {"LANG", "en_US"}}, "Ukrainian"},
      {{{"LANGUAGE", ":ru"}, {"LANG", "en_US"}}, "Russian"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "be_BY.UTF-8"}, {"LANG", "en_US"}}, "Belarusian"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ru_UA.KOI8-U"}, {"LANG", "fr_FR"}}, "Russian"},
      {{{"LC_MESSAGES", "C"}, {"LANG", "ru_RU"}}, "English"},
      {{{"LANG", "fr_FR.UTF-8"}, {"LC_CTYPE", "ru_RU"}}, "French"},
  };
  for (const Case& c : cases) {
    // An absent variable and an empty one both come back as "", so SystemLanguage cannot tell them
    // apart.
    const EnvironmentLookup env = [&](std::string_view name) -> std::string {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    std::string described;
    for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
    EXPECT_EQ(SystemLanguage(env), c.expected) << described;
  }
}

TEST(SystemLanguageTest, NamesBrowserTagsAndOddSpellings) {
  // Case, script and region do not matter, and the three-letter "rus" works like "ru". In "-"
  // nothing stands before the separator, so no language is found.
  const std::pair<const char*, const char*> cases[] = {
      {"ru-RU", "Russian"}, {"RU", "Russian"},     {"uk", "Ukrainian"}, {"pt-BR", "Portuguese"},
      {"zh-Hans-CN", "Chinese"}, {"rus", "Russian"}, {"", "Unknown"},    {"-", "Unknown"},
  };
  for (const auto& [locale, expected] : cases)
    EXPECT_EQ(LanguageNameFromLocale(locale), expected) << locale;
}

}  // namespace
}  // namespace engine
