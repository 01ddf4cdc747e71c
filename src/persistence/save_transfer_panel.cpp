#include "persistence/save_transfer_panel.h"

#include <array>

#include "engine/core/engine.h"
#include "engine/services/save_storage.h"
#include "engine/ui/rich_text.h"
#include "engine/store/preferences.h"
#include "persistence/save.h"

namespace {

struct Words {
  const char* english;
  const char* russian;
};

constexpr std::array<Words, 13> kWords{{
    {"Save", "Сохранение"},
    {"Export save", "Экспорт"},
    {"Import save", "Импорт"},
    {"Your save is kept on this device for good.", "Сохранение хранится на этом устройстве надёжно."},
    {"The browser may delete your save if you do not play for a while. Export it to keep it safe.",
     "Браузер может удалить сохранение, если долго не играть. Выгрузите его, чтобы не потерять."},
    {"Save exported:", "Сохранение выгружено:"},
    {"Save loaded.", "Сохранение загружено."},
    {"The save is damaged. Nothing was changed.", "Сохранение повреждено. Ничего не изменено."},
    {"This is not a Steelwave save. Nothing was changed.", "Это не сохранение Steelwave. Ничего не изменено."},
    {"No save to load was found.", "Сохранение для загрузки не найдено."},
    {"The save could not be exported.", "Не удалось выгрузить сохранение."},
    {"Save loaded; it is written at the next save.", "Сохранение загружено; оно будет записано при следующем сохранении."},
    {"Checking whether your save is kept for good...", "Проверяем, надёжно ли хранится сохранение..."},
}};

}  // namespace

std::string SaveTransferPanel::Text(Entry entry, bool english) {
  const Words& words = kWords[std::size_t(entry)];
  return english ? words.english : words.russian;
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

bool SaveTransferPanel::English() {
  return engine::Preferences::Of(engine()).GetString(kLanguageKey) == "en_US";
}

void SaveTransferPanel::SetText(engine::ui::RichText* label, const std::string& text) {
  if (label && label->text() != text) label->text(text);
}

void SaveTransferPanel::Update() {
  const bool english = English();
  SetText(exportCaption.get(), Text(kExport, english));
  SetText(importCaption.get(), Text(kImport, english));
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
  SetText(persistenceLabel.get(), Text(line, english));
  if (hasMessage_) Show(shown_);
}

void SaveTransferPanel::ExportSave() { Show(SaveTransfer::Export(engine())); }

void SaveTransferPanel::ImportSave() {
  const engine::Ref<SaveTransferPanel> self(this);
  SaveTransfer::Import(engine(), [self](const SaveTransferResult& result) {
    if (self) self->Show(result);
  });
}

void SaveTransferPanel::Show(const SaveTransferResult& result) {
  shown_ = result;
  hasMessage_ = true;
  std::string text = Text(EntryOf(result.outcome), English());
  if (result.outcome == SaveTransferOutcome::Exported) text += " " + result.where;
  SetText(messageLabel.get(), text);
}

void SaveImportNotice::Start() {
  if (!SaveTransfer::TakeImportNotice()) return;
  if (SaveTransferPanel* rows = saveRows.get()) rows->Show(SaveTransfer::last());
  if (engine::Behaviour* menu = settingsMenu.get()) menu->CallOperation("SetAnimationState", settingsState);
}

ENGINE_OPERATIONS(SaveImportNotice) {}

ENGINE_OPERATIONS(SaveTransferPanel) {
  ops.Add("ExportSave", &SaveTransferPanel::ExportSave);
  ops.Add("ImportSave", &SaveTransferPanel::ImportSave);
}
