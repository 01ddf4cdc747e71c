#pragma once
// The settings panel's save rows: the export and import buttons call ExportSave and ImportSave,
// one line says whether the platform keeps the save for good, and another tells how the last
// export or import went. Its texts are built in code, like the game's other built texts: English
// exactly when the preference "Language" is "en_US", Russian otherwise; they follow a switch of
// language at once.

#include <array>
#include <string>
#include <vector>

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
    kExportRefused = 13,
    kPickHeading = 14,
    kLoad = 15,
    kCancel = 16,
    kConfirm = 17,
    kReplace = 18,
    kGold = 19,
    kWeapons = 20,
    kCannotLoad = 21,
    kNewer = 22,
    kOlder = 23,
    kGivenFile = 24,
    kGivenCode = 25,
    kDownloaded = 26,
  };
  // Rows of the list of saves to pick from shown at once.
  static constexpr int kListRows = 4;

  engine::Ref<engine::ui::RichText> exportCaption;
  engine::Ref<engine::ui::RichText> importCaption;
  engine::Ref<engine::ui::RichText> persistenceLabel;
  engine::Ref<engine::ui::RichText> messageLabel;
  // Where the platform keeps the saves itself, the import opens this list over the panel: the
  // saves newest first (the newest chosen), each with its name, date, gold and weapons; loading
  // the chosen one asks first whether to replace the player's progress. A save the platform asks
  // the player for (a picked file, a pasted code) is shown alone here with the same question.
  engine::Ref<engine::GameObject> chooser;
  engine::Ref<engine::ui::RichText> chooserHeading;
  std::array<engine::Ref<engine::ui::RichText>, kListRows> choiceLabels;
  engine::Ref<engine::ui::RichText> newerCaption;
  engine::Ref<engine::ui::RichText> olderCaption;
  engine::Ref<engine::ui::RichText> loadCaption;
  engine::Ref<engine::ui::RichText> cancelCaption;

  // Every frame: the captions and the persistence line follow the language and the platform's
  // answer.
  void Update() override;
  // Bound to the export button: the file (and in the browser the code) goes to the player.
  void ExportSave();
  // Bound to the import button: the list of saves opens where the platform keeps them, else the
  // platform asks for a file or a code; then the panel says how it went (an import that is taken
  // reopens the scene).
  void ImportSave();
  // Bound to the list: row `row` of those shown becomes the chosen save.
  void ChooseSave(int row);
  // Bound to the list's newer and older buttons: the rows show newer or older saves.
  void ShowNewer();
  void ShowOlder();
  // Bound to the list's load button: asks to confirm first; confirmed, imports the chosen save.
  void LoadChosen();
  // Bound to the list's cancel button: closes the list, nothing changed (from the question, back
  // to the list).
  void CancelChoice();

  const std::vector<SaveImportChoice>& choices() const { return choices_; }
  int chosen() const { return chosen_; }
  bool confirming() const { return confirming_; }
  // One row of the list as shown.
  static std::string ChoiceText(const SaveImportChoice& choice, bool chosen, bool english);

  // The text in the chosen language.
  static std::string Text(Entry entry, bool english);
  // Where an export went, in words: the folder and the file's name ("Saved to exports/ as ..."),
  // or the download's name; `where` is what the platform answered.
  static std::string ExportedText(const std::string& where, bool english);
  static Entry EntryOf(SaveTransferOutcome outcome);

  // The message for this export's or import's outcome.
  void Show(const SaveTransferResult& result);

 private:
  bool English();
  static void SetText(engine::ui::RichText* label, const std::string& text);

  void ShowChooser();
  // Shows the list over the card, the first (newest) chosen; `confirming`: with the question.
  void OpenChooser(std::vector<SaveImportChoice> choices, bool confirming);
  // A save the platform handed over: refused at once when it would not load, else shown alone in
  // the list with the question whether to replace the player's progress.
  void Offer(std::string text);

  // The last export's or import's message, shown again in the other language after a switch.
  bool hasMessage_ = false;
  SaveTransferResult shown_;
  std::vector<SaveImportChoice> choices_;
  int chosen_ = 0;
  int firstShown_ = 0;
  bool confirming_ = false;
  // The text of a save the platform handed over, while the question about it is open.
  std::string offered_;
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
