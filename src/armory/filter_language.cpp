/*
 * Reads the preference on every call, so a language switch shows at the next rebuild.
 */
#include "armory/filter_language.h"

#include "engine/store/preferences.h"
#include "localization/language_manager.h"
#include "persistence/save.h"

bool FiltersInEnglish(engine::Engine& engine) {
  return engine::Preferences::Of(engine).GetString(kLanguageKey) == LanguageManager::kEnglish;
}
