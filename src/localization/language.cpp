/*
 * Turns the JSON text of a language file into string tables and finds a table by its name. Both
 * jobs walk kLanguageTables, whose member pointers tie each name to a field of Language. In
 * parsing, a bad table costs only itself, while text that is no JSON object yields no record.
 */
#include "localization/language.h"

#include <nlohmann/json.hpp>

#include "engine/store/json_limits.h"

Language::Table* Language::Find(std::string_view name) {
  for (const LanguageTableInfo& info : kLanguageTables)
    if (name == info.name) return &(this->*info.table);
  return nullptr;
}

const Language::Table* Language::Find(std::string_view name) const {
  for (const LanguageTableInfo& info : kLanguageTables)
    if (name == info.name) return &(this->*info.table);
  return nullptr;
}

bool IsLanguageTable(std::string_view name) {
  for (const LanguageTableInfo& info : kLanguageTables)
    if (name == info.name) return true;
  return false;
}

namespace {

// The strings of one table, or none when the member is not an array of strings.
std::optional<Language::Table> ReadTable(const nlohmann::json& member) {
  if (!member.is_array()) return std::nullopt;
  Language::Table table;
  table.reserve(member.size());
  for (const nlohmann::json& entry : member) {
    // One entry that is not a string rejects the whole table: skipping it would shift every later
    // index, and labels address their texts by index.
    if (!entry.is_string()) return std::nullopt;
    table.push_back(entry.get<std::string>());
  }
  return table;
}

void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list += ", ";
  list += item;
}

}  // namespace

ParsedLanguage ParseLanguage(std::string_view text) {
  ParsedLanguage parsed;
  if (text.empty()) {
    parsed.problem = "the file is empty";
    return parsed;
  }
  try {
    nlohmann::json document;
    if (std::string problem; !engine::ParseJsonWithin(text, document, problem)) {
      parsed.problem = "not valid JSON (" + problem + ")";
      return parsed;
    }
    if (!document.is_object()) {
      parsed.problem = "the file does not hold a JSON object";
      return parsed;
    }
    Language language;
    std::string missing;
    std::string malformed;
    for (const LanguageTableInfo& info : kLanguageTables) {
      Language::Table& table = language.*info.table;
      const auto member = document.find(info.name);
      if (member == document.end()) {
        // A fresh Language starts with tables of blank entries, so clearing is what makes a lookup
        // by index find nothing here instead of an empty text.
        table.clear();
        Append(missing, info.name);
        continue;
      }
      if (std::optional<Language::Table> read = ReadTable(*member)) {
        table = std::move(*read);
      } else {
        table.clear();
        Append(malformed, info.name);
      }
    }
    if (!missing.empty()) parsed.problem = "missing tables: " + missing;
    // Both kinds of trouble share one line, such as "missing tables: Errors; not arrays of texts:
    // Armory, Tutorial".
    if (!malformed.empty())
      parsed.problem += (parsed.problem.empty() ? "" : "; ") + std::string("not arrays of texts: ") + malformed;
    parsed.language = std::move(language);
  } catch (const nlohmann::json::exception& error) {
    parsed.language.reset();
    parsed.problem = std::string("not valid JSON (") + error.what() + ")";
  }
  return parsed;
}
