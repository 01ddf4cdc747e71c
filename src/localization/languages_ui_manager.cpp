/*
 * Drives the language selector's animation parameter, once from the stored language on creation
 * and then whenever SwitchUI is called. The animator must be fetched before that first call.
 */
#include "localization/languages_ui_manager.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "localization/language_manager.h"
#include "persistence/save.h"

void LanguagesUIManager::Awake() {
  anim = GetComponent<engine::Animator>();
  curLanguage = engine::Preferences::Of(engine()).GetString(kLanguageKey);
  // Any stored value other than ru_RU selects 0.
  SwitchUI(curLanguage == LanguageManager::kRussian ? 1 : 0);
}

void LanguagesUIManager::SwitchUI(int direction) {
  if (!anim) {
    log().Warning("LanguagesUIManager: no animation controller on " + gameObject()->name());
    return;
  }
  anim->SetInteger(kDirectionParameter, direction);
}

ENGINE_OPERATIONS(LanguagesUIManager) {
  ops.Add("SwitchUI", &LanguagesUIManager::SwitchUI);
}
