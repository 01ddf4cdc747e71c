#pragma once
// The language selector's buttons call this to switch the language: it has the LanguageManager
// load the chosen tables and makes every localized label of the scene, shown or not, fetch its
// text again.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"

class Localizator;

class LanguageManagerWrapper : public engine::Behaviour {
  ENGINE_COMPONENT(LanguageManagerWrapper)

 public:
  // The labels found at the last switch.
  std::vector<engine::Ref<Localizator>> localizators;

  // "en_US" or "ru_RU".
  void SwitchLanguage(std::string language);
};
