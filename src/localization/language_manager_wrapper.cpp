/*
 * Passes a language choice to the current LanguageManager and then has the scene's labels show
 * their texts again. The manager goes first because the labels read its tables; if its read is
 * still pending, it refreshes the labels itself once the file lands.
 */
#include "localization/language_manager_wrapper.h"

#include "engine/core/engine.h"
#include "localization/language_manager.h"
#include "localization/language_switcher.h"
#include "localization/localizator.h"

void LanguageManagerWrapper::SwitchLanguage(std::string language) {
  LanguageManager* manager = LanguageManager::instance.get();
  if (!manager) {
    log().Warning("LanguageManagerWrapper: no LanguageManager in the scene; the language stays as it is");
    return;
  }
  manager->SwitchLanguage(std::move(language));
  localizators.clear();
  // Rebuilt at each switch, so labels created since the last one are included.
  for (Localizator* label : engine().FindObjectsOfType<Localizator>(true)) localizators.emplace_back(label);
  for (const engine::Ref<Localizator>& label : localizators)
    if (label)
      if (LanguageSwitcher* switcher = label->gameObject()->GetComponent<LanguageSwitcher>()) switcher->SwitchLanguage();
}

ENGINE_OPERATIONS(LanguageManagerWrapper) {
  ops.Add("SwitchLanguage", &LanguageManagerWrapper::SwitchLanguage);
}
