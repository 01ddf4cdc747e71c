/*
 * Derives an English language name from environment variables. SystemLanguage takes the first
 * setting that is not empty, and LanguageNameFromLocale cuts it to its language code and looks
 * that up in a fixed table. The first setting decides alone: an unlisted code gives "Unknown"
 * without trying the next.
 */
#include "engine/store/system_language.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kUnknown = "Unknown";

// ISO 639-1 codes (and the few ISO 639-2 codes systems also use) of the languages a player is
// likely to have set.
constexpr std::array<std::pair<std::string_view, std::string_view>, 56> kNames{{
    {"af", "Afrikaans"}, {"ar", "Arabic"}, {"az", "Azerbaijani"},
    {"be", "Belarusian"}, {"bel", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"}, {"cs", "Czech"}, {"da", "Danish"},
    {"de", "German"}, {"el", "Greek"}, {"en", "English"},
    {"eng", "English"}, {"es", "Spanish"}, {"et", "Estonian"},
    {"eu", "Basque"}, {"fa", "Persian"}, {"fi", "Finnish"},
    {"fo", "Faroese"}, {"fr", "French"}, {"ga", "Irish"},
    {"he", "Hebrew"}, {"hi", "Hindi"}, {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"hy", "Armenian"}, {"id", "Indonesian"},
    {"is", "Icelandic"}, {"it", "Italian"}, {"ja", "Japanese"},
    {"ka", "Georgian"}, {"kk", "Kazakh"}, {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"}, {"ms", "Malay"},
    {"nb", "Norwegian"}, {"nl", "Dutch"}, {"nn", "Norwegian"},
    {"no", "Norwegian"}, {"pl", "Polish"}, {"pt", "Portuguese"},
    {"ro", "Romanian"}, {"ru", "Russian"}, {"rus", "Russian"},
    {"sk", "Slovak"}, {"sl", "Slovenian"}, {"sr", "Serbian"},
    {"sv", "Swedish"}, {"th", "Thai"}, {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"ukr", "Ukrainian"}, {"uz", "Uzbek"},
    {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

// Changes only A to Z, so the result does not depend on the process locale.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
  // These locales name no language and would otherwise end as "Unknown".
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  // "pt_BR.UTF-8" becomes "pt", and "EN-us" becomes "en". Without a separator the whole text is
  // the code.
  const std::string code = LowerAscii(locale.substr(0, locale.find_first_of("_-.@")));
  for (const auto& [key, name] : kNames)
    if (key == code) return std::string(name);
  return std::string(kUnknown);
}

std::string SystemLanguage(const EnvironmentLookup& env) {
  const std::string languages = env("LANGUAGE");
  std::size_t start = 0;
  while (start < languages.size()) {
    // A missing colon is clamped to the end, so the last entry is read in full. In ":de:en" the
    // empty first entry is skipped and "de" gives German.
    const std::size_t colon = std::min(languages.find(':', start), languages.size());
    if (colon > start)
      return LanguageNameFromLocale(std::string_view(languages).substr(start, colon - start));
    start = colon + 1;
  }
  // The order follows POSIX precedence, where LC_ALL overrides the category and LANG is the
  // fallback. An empty value counts as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = env(name);
    if (!value.empty()) return LanguageNameFromLocale(value);
  }
  return std::string(kUnknown);
}

}  // namespace engine
