#pragma once
// A label whose text comes from the language tables: it remembers a table and an index, writes
// that text into the rich-text label on its object before the label's first frame, again at every
// language switch, and when code points it elsewhere with SetText.

#include <string>

#include "engine/core/behaviour.h"
#include "localization/language_switcher.h"

namespace engine::ui {
class RichText;
}

class Localizator : public engine::Behaviour, public LanguageSwitcher {
  ENGINE_COMPONENT(Localizator)

 public:
  std::string nameOfTextArray;
  int indexOfText = 0;

  // Points the label at entry `index` of table `name` and shows it at once (also before the
  // label's first frame).
  void SetText(std::string name, int index);
  // Shows the remembered entry again in the language loaded now.
  void SwitchLanguage() override;

  void Start() override;

 private:
  void LocalizeText(const std::string& name, int index);

  engine::Ref<engine::ui::RichText> textLabel;
  // Set by a failed lookup, so a label that keeps failing writes one line, not one per attempt.
  bool failureLogged = false;
};
