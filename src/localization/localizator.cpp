/*
 * Looks up a label's text in the loaded language tables and writes it to the rich-text component.
 * Start, SetText and SwitchLanguage all end in LocalizeText, which works from the remembered table
 * name and index.
 */
#include "localization/localizator.h"

#include "engine/core/engine.h"
#include "engine/ui/rich_text.h"
#include "localization/language_manager.h"

void Localizator::Start() {
  textLabel = GetComponent<engine::ui::RichText>();
  LocalizeText(nameOfTextArray, indexOfText);
}

void Localizator::SetText(std::string name, int index) {
  nameOfTextArray = std::move(name);
  indexOfText = index;
  LocalizeText(nameOfTextArray, indexOfText);
}

void Localizator::SwitchLanguage() { LocalizeText(nameOfTextArray, indexOfText); }

void Localizator::LocalizeText(const std::string& name, int index) {
  // An unknown name leaves the label's present text alone without a log line. It also ensures that
  // Find below returns a table, so its result is dereferenced without a test.
  if (!IsLanguageTable(name)) return;
  // SetText may run before Start has fetched the component.
  if (!textLabel) textLabel = GetComponent<engine::ui::RichText>();
  auto fail = [&](const std::string& why) {
    if (!failureLogged)
      log().Warning("Localizator: no text \"" + name + "\" " + std::to_string(index) + " on " + gameObject()->name() +
                    ": " + why);
    failureLogged = true;
  };
  if (!textLabel) return fail("the object has no rich-text label");
  if (!LanguageManager::lang) return fail("no language tables are loaded");
  const Language::Table& table = *LanguageManager::lang->Find(name);
  if (index < 0 || std::size_t(index) >= table.size())
    return fail("the table has " + std::to_string(table.size()) + " entries");
  // A success rearms the warning, so a later failure is logged again.
  failureLogged = false;
  textLabel->text(table[std::size_t(index)]);
}

ENGINE_OPERATIONS(Localizator) {
  ops.Add("SwitchLanguage", &Localizator::SwitchLanguage);
}
