#pragma once
// What a language switch asks of an object whose text comes from the language tables: show that
// text again in the language now loaded. LanguageManagerWrapper calls it on every Localizator.

class LanguageSwitcher {
 public:
  virtual ~LanguageSwitcher() = default;
  virtual void SwitchLanguage() = 0;
};
