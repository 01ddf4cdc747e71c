#include "persistence/save_transfer_panel.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/services/save_storage.h"
#include "engine/ui/rich_text.h"
#include "localization/language_manager.h"

namespace {

// Shown before the language tables are loaded, and for entries a table lacks.
constexpr std::array<const char*, 13> kEnglish{
    "Save",
    "Export save",
    "Import save",
    "Your save is kept on this device for good.",
    "The browser may delete your save if you do not play for a while. Export it to keep it safe.",
    "Save exported:",
    "Save loaded.",
    "The save is damaged. Nothing was changed.",
    "This is not a Steelwave save. Nothing was changed.",
    "No save to load was found.",
    "The save could not be exported.",
    "Save loaded; it is written at the next save.",
    "Checking whether your save is kept for good...",
};

}  // namespace

std::string SaveTransferPanel::Text(Entry entry) {
  if (LanguageManager::lang)
    if (const Language::Table* table = LanguageManager::lang->Find(kTable))
      if (std::size_t(entry) < table->size() && !(*table)[std::size_t(entry)].empty()) return (*table)[std::size_t(entry)];
  return kEnglish[std::size_t(entry)];
}

SaveTransferPanel::Entry SaveTransferPanel::EntryOf(SaveTransferOutcome outcome) {
  switch (outcome) {
    case SaveTransferOutcome::Exported:
      return kExported;
    case SaveTransferOutcome::ExportFailed:
      return kExportFailed;
    case SaveTransferOutcome::Imported:
      return kImported;
    case SaveTransferOutcome::NothingGiven:
      return kNothingGiven;
    case SaveTransferOutcome::Foreign:
      return kForeign;
    case SaveTransferOutcome::Damaged:
      return kDamaged;
    case SaveTransferOutcome::NotWritten:
      return kNotWritten;
  }
  return kDamaged;
}

void SaveTransferPanel::Update() {
  if (!persistenceLabel) return;
  Entry line = kChecking;
  switch (engine::SaveStorage::Of(engine()).Persistence()) {
    case engine::StoragePersistence::Persistent:
      line = kPersistent;
      break;
    case engine::StoragePersistence::BestEffort:
      line = kBestEffort;
      break;
    case engine::StoragePersistence::Unknown:
      break;
  }
  const std::string text = Text(line);
  if (persistenceLabel->text() != text) persistenceLabel->text(text);
}

void SaveTransferPanel::ExportSave() { Show(SaveTransfer::Export(engine())); }

void SaveTransferPanel::ImportSave() {
  const engine::Ref<SaveTransferPanel> self(this);
  SaveTransfer::Import(engine(), [self](const SaveTransferResult& result) {
    if (self) self->Show(result);
  });
}

void SaveTransferPanel::Show(const SaveTransferResult& result) {
  if (!messageLabel) return;
  std::string text = Text(EntryOf(result.outcome));
  if (result.outcome == SaveTransferOutcome::Exported) text += " " + result.where;
  messageLabel->text(text);
}

ENGINE_OPERATIONS(SaveTransferPanel) {
  ops.Add("ExportSave", &SaveTransferPanel::ExportSave);
  ops.Add("ImportSave", &SaveTransferPanel::ImportSave);
}
