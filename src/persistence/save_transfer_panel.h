#pragma once
// The settings panel's save rows: the export and import buttons call ExportSave and ImportSave,
// one line says whether the platform keeps the save for good, and another tells how the last
// export or import went. Texts come from the "Saves" table of the loaded language.

#include <string>

#include "engine/core/behaviour.h"
#include "persistence/save_transfer.h"

namespace engine::ui {
class RichText;
}

class SaveTransferPanel : public engine::Behaviour {
  ENGINE_COMPONENT(SaveTransferPanel)

 public:
  // Where the panel's texts are in the language tables.
  static constexpr const char* kTable = "Saves";
  enum Entry {
    kHeading = 0,
    kExport = 1,
    kImport = 2,
    kPersistent = 3,
    kBestEffort = 4,
    kExported = 5,
    kImported = 6,
    kDamaged = 7,
    kForeign = 8,
    kNothingGiven = 9,
    kExportFailed = 10,
    kNotWritten = 11,
    kChecking = 12,
  };

  engine::Ref<engine::ui::RichText> persistenceLabel;
  engine::Ref<engine::ui::RichText> messageLabel;

  // Every frame: the persistence line follows the platform's answer and the language.
  void Update() override;
  // Bound to the export button: the file (and in the browser the code) goes to the player.
  void ExportSave();
  // Bound to the import button: the platform asks for a file or a code, then the panel says
  // how it went (an import that is taken reopens the scene).
  void ImportSave();

  // The entry of the loaded language, or the English text when no table has it.
  static std::string Text(Entry entry);
  static Entry EntryOf(SaveTransferOutcome outcome);

 private:
  void Show(const SaveTransferResult& result);
};
