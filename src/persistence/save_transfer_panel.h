#pragma once
// The settings panel's save rows: the export and import buttons call ExportSave and ImportSave,
// one line says whether the platform keeps the save for good, and another tells how the last
// export or import went. Its texts are built in code, like the game's other built texts: English
// exactly when the preference "Language" is "en_US", Russian otherwise; they follow a switch of
// language at once.

#include <string>

#include "engine/core/behaviour.h"
#include "persistence/save_transfer.h"

namespace engine::ui {
class RichText;
}

class SaveTransferPanel : public engine::Behaviour {
  ENGINE_COMPONENT(SaveTransferPanel)

 public:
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

  engine::Ref<engine::ui::RichText> exportCaption;
  engine::Ref<engine::ui::RichText> importCaption;
  engine::Ref<engine::ui::RichText> persistenceLabel;
  engine::Ref<engine::ui::RichText> messageLabel;

  // Every frame: the captions and the persistence line follow the language and the platform's
  // answer.
  void Update() override;
  // Bound to the export button: the file (and in the browser the code) goes to the player.
  void ExportSave();
  // Bound to the import button: the platform asks for a file or a code, then the panel says
  // how it went (an import that is taken reopens the scene).
  void ImportSave();

  // The text in the chosen language.
  static std::string Text(Entry entry, bool english);
  static Entry EntryOf(SaveTransferOutcome outcome);

  // The message for this export's or import's outcome.
  void Show(const SaveTransferResult& result);

 private:
  bool English();
  static void SetText(engine::ui::RichText* label, const std::string& text);

  // The last export's or import's message, shown again in the other language after a switch.
  bool hasMessage_ = false;
  SaveTransferResult shown_;
};

// An import that is taken reopens the scene, and with it the settings panel that asked for it is
// gone. On the reopened menu's canvas, which is active from the start (the settings panel is not),
// this opens the settings panel and has its save rows tell how the import went, once.
class SaveImportNotice : public engine::Behaviour {
  ENGINE_COMPONENT(SaveImportNotice)

 public:
  // The menu whose "SetAnimationState" operation switches its panels, as its buttons call it.
  engine::Ref<engine::Behaviour> settingsMenu;
  int settingsState = 1;  // the "State" that shows the settings panel
  engine::Ref<SaveTransferPanel> saveRows;

  void Start() override;
};
