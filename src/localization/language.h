#pragma once
// The nine text tables of one language, as its language file holds them. A label names a table
// and an index into it (Localizator); LanguageManager keeps the loaded record for the whole run.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Language {
  using Table = std::vector<std::string>;

  Table OnLaunch = Table(4);
  Table MainMenu = Table(8);
  Table Settings = Table(11);
  Table Armory = Table(17);
  Table Errors = Table(7);
  Table Tutorial = Table(25);
  Table PauseMenu = Table(4);
  Table SkillsList = Table(12);
  Table GameOver = Table(5);

  // The table of exactly that name, or nullptr.
  Table* Find(std::string_view name);
  const Table* Find(std::string_view name) const;
};

// A table's name in the files and the number of entries the game gives it.
struct LanguageTableInfo {
  const char* name;
  std::size_t entries;
  Language::Table Language::*table;
};

// In declared order, which is also the order labels compare names in.
inline constexpr std::array<LanguageTableInfo, 9> kLanguageTables{{
    {"OnLaunch", 4, &Language::OnLaunch},
    {"MainMenu", 8, &Language::MainMenu},
    {"Settings", 13, &Language::Settings},
    {"Armory", 17, &Language::Armory},
    {"Errors", 7, &Language::Errors},
    {"Tutorial", 25, &Language::Tutorial},
    {"PauseMenu", 4, &Language::PauseMenu},
    {"SkillsList", 12, &Language::SkillsList},
    {"GameOver", 5, &Language::GameOver},
}};

// Whether `name` is exactly one of the table names.
bool IsLanguageTable(std::string_view name);

// The outcome of reading a language file's text.
struct ParsedLanguage {
  // None when the text is empty or is not a JSON object: no tables at all.
  std::optional<Language> language;
  // Empty when every table was there as an array of strings; otherwise what was wrong, in one line.
  std::string problem;
};

// Every table that is an array of strings is taken as the file gives it; a table that is missing or
// holds anything else is left without entries, so its labels keep their texts. Never throws.
ParsedLanguage ParseLanguage(std::string_view text);
