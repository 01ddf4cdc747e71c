#pragma once
// The device's language as the game names it ("English", "Russian", "Ukrainian", "Belarusian",
// "German", ...): the language manager stores Russian texts on a first start when this is
// Russian, Ukrainian or Belarusian. On the desktop it comes from the environment; the web build
// passes the browser's language tag ("ru-RU") to LanguageNameFromLocale.

#include <string>
#include <string_view>

#include "engine/store/environment.h"

namespace engine {

// The name for a locale value such as "ru_RU.UTF-8", "uk", "be_BY@latin" or "pt-BR": the
// language part before any '_', '-', '.' or '@', in either case. "C" and "POSIX" are English;
// an empty value, or a language this table lacks, is "Unknown".
std::string LanguageNameFromLocale(std::string_view locale);

// The first non-empty of LANGUAGE (a colon-separated list: its first entry), LC_ALL,
// LC_MESSAGES and LANG, named as above; "Unknown" when none is set.
std::string SystemLanguage(const EnvironmentLookup& env = ProcessEnvironment);

}  // namespace engine
