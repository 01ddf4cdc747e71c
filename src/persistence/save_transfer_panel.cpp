/*
 * Runs the settings rows that export a save, and the chooser through which an import is picked and
 * confirmed. An import starts either from the platform's list or from a text the player gives;
 * both end in OpenChooser, and nothing is replaced until LoadChosen is called with the question
 * showing. A non-empty choices_ means the chooser is open, and a non-empty offered_ means its one
 * row is a given text and not a listed file. Update redraws the texts from this state, so a change
 * of language shows without reopening the panel.
 */
#include "persistence/save_transfer_panel.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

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

// Text uses the Entry value as the index, so the order here must match that enumeration. The size
// is written out: a pair too many does not compile, but one too few leaves null pointers at the
// end, from which no string can be built.
constexpr std::array<Words, 27> kWords{{
    {"Save", "Сохранение"},
    {"Export save", "Экспорт"},
    {"Import save", "Импорт"},
    {"Your save is kept on this device for good.", "Сохранение хранится на этом устройстве надёжно."},
    {"The browser may delete your save if you do not play for a while. Export it to keep it safe.",
     "Браузер может удалить сохранение, если долго не играть. Выгрузите его, чтобы не потерять."},
    {"Saved to {folder} as {file}", "Сохранено в {folder} как {file}"},
    {"Save loaded.", "Сохранение загружено."},
    {"The save is damaged. Nothing was changed.", "Сохранение повреждено. Ничего не изменено."},
    {"This is not a Steelwave save. Nothing was changed.", "Это не сохранение Steelwave. Ничего не изменено."},
    {"No save to load was found.", "Сохранение для загрузки не найдено."},
    {"The save could not be exported.", "Не удалось выгрузить сохранение."},
    {"Save loaded; it is written at the next save.", "Сохранение загружено; оно будет записано при следующем сохранении."},
    {"Checking whether your save is kept for good...", "Проверяем, надёжно ли хранится сохранение..."},
    {"This save could not be loaded back, so it was not exported.",
     "Это сохранение нельзя было бы загрузить обратно, поэтому оно не выгружено."},
    {"Pick the save to load", "Выберите сохранение"},
    {"Load", "Загрузить"},
    {"Cancel", "Отмена"},
    {"Replace your progress with this save?", "Заменить ваш прогресс этим сохранением?"},
    {"Replace", "Заменить"},
    {"gold", "золото"},
    {"weapons", "оружие"},
    {"cannot be loaded", "не загружается"},
    {"Newer", "Новее"},
    {"Older", "Старше"},
    {"The save file you picked", "Выбранный файл сохранения"},
    {"The save code you pasted", "Вставленный код сохранения"},
    {"Saved to your downloads as {file}", "Сохранено в загрузки как {file}"},
}};

// `text` with the first `{key}` replaced by `value`.
std::string Fill(std::string text, const std::string& key, const std::string& value) {
  // A text without the mark comes back unchanged, so a translation may leave a placeholder out.
  const std::string mark = "{" + key + "}";
  if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  return text;
}

// A file name as plain text: no markup of the labels, no control characters.
std::string Plain(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // Angle brackets would be read as label markup, such as the colour tag ChoiceText puts around
    // the chosen row.
    if (c == '<') out += '[';
    else if (c == '>') out += ']';
    else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) out += '?';
    else out += c;
  }
  return out;
}

// Gives the time in the device's own time zone. With a four-digit year the text takes 16
// characters and its terminator, well within the buffer.
std::string DateText(std::int64_t seconds) {
  const std::time_t time = std::time_t(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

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
    case SaveTransferOutcome::ExportRefused:
      return kExportRefused;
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
  // No enumerator gets here; an outcome outside the enumeration is shown as a damaged save.
  return kDamaged;
}

// Read from the store at each call, so it follows a language change at once. Any value other than
// en_US, an unset one included, gives the Russian texts.
bool SaveTransferPanel::English() {
  return engine::Preferences::Of(engine()).GetString(kLanguageKey) == "en_US";
}

// Update calls this for the same labels over and over, so an unchanged text is not set again. A
// label that is not assigned is skipped.
void SaveTransferPanel::SetText(engine::ui::RichText* label, const std::string& text) {
  if (label && label->text() != text) label->text(text);
}

void SaveTransferPanel::Update() {
  const bool english = English();
  SetText(exportCaption.get(), Text(kExport, english));
  SetText(importCaption.get(), Text(kImport, english));
  // Stays in place while the platform has not yet said whether it keeps the saves.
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
  // Builds the message again from the kept result, in the current language. Show then assigns
  // shown_ to itself, which is harmless for its strings and numbers.
  if (hasMessage_) Show(shown_);
  if (!choices_.empty()) ShowChooser();
}

void SaveTransferPanel::ExportSave() { Show(SaveTransfer::Export(engine())); }

// A platform with a list of saves opens the chooser directly. With an empty list the player is
// asked for a text, and this panel makes that request itself instead of calling
// SaveTransfer::Import, which would replace the progress without a confirmation.
void SaveTransferPanel::ImportSave() {
  std::vector<SaveImportChoice> listed = SaveTransfer::ImportChoices(engine());
  if (!listed.empty()) {
    OpenChooser(std::move(listed), false);
    return;
  }
  // The platform asks the player for a file or a code; what it gives is checked, then offered.
  const engine::Ref<SaveTransferPanel> self(this);
  // The answer may come after the panel is gone, for example when the scene has changed, so the
  // callback holds a Ref and tests it before use.
  engine::SaveStorage::Of(engine()).RequestImport(engine(), [self](std::string text) {
    if (self) self->Offer(std::move(text));
  });
}

void SaveTransferPanel::Offer(std::string text) {
  // The mark in the text decides only which caption stands in for a file name; the reading and
  // checking are the same for both.
  SaveImportChoice choice =
      SaveTransfer::CheckText(engine(), text, Text(text.find("SW1.") == std::string::npos ? kGivenFile : kGivenCode, English()));
  // Nothing given, or a save that would not load: refused at once, with its message.
  if (!choice.loads) {
    // CheckText gives a reason but no outcome, so the text goes through ImportText to learn which
    // message fits. It fails the same checks there, so nothing is replaced, and the refusal is
    // logged and numbered.
    Show(SaveTransfer::ImportText(engine(), text));
    return;
  }
  // A given text comes without a file time, so the row shows the moment it was received.
  choice.modified = std::int64_t(std::time(nullptr));
  // Keeps the text itself for LoadChosen, since there is no listed file to read again.
  offered_ = std::move(text);
  OpenChooser({std::move(choice)}, true);
}

// confirming is true for a given text, which opens on the question because there is nothing to
// pick from, and false for a list. The first entry starts out chosen, so LoadChosen has a target
// before any row is pressed.
void SaveTransferPanel::OpenChooser(std::vector<SaveImportChoice> choices, bool confirming) {
  choices_ = std::move(choices);
  chosen_ = 0;
  firstShown_ = 0;
  confirming_ = confirming;
  if (chooser) {
    // Over everything else on the card.
    chooser->transform()->SetAsLastSibling();
    chooser->SetActive(true);
  }
  ShowChooser();
}

// With "/home/saves/a.json" the last slash splits off "a.json", and the part after the slash
// before it gives "saves", so the message reads "Saved to saves/ as a.json". A file directly under
// the root has an empty folder name, and the added slash then shows it as "/".
std::string SaveTransferPanel::ExportedText(const std::string& where, bool english) {
  // A file's path names its folder and the file; anything else is a download's name.
  const std::size_t slash = where.find_last_of('/');
  if (slash == std::string::npos) return Fill(Text(kDownloaded, english), "file", Plain(where));
  const std::string folderPath = where.substr(0, slash);
  const std::size_t folderStart = folderPath.find_last_of('/');
  const std::string folder = folderStart == std::string::npos ? folderPath : folderPath.substr(folderStart + 1);
  return Fill(Fill(Text(kExported, english), "folder", Plain(folder) + "/"), "file", Plain(where.substr(slash + 1)));
}

// Three weapons named Axe, Bow and Gun with 120 gold give "gold 120  weapons 3: Axe, Bow, ..." on
// the second line, after the date. At most two names are written, to keep the row short. The names
// pass through Plain so that they cannot break the colour tag around a chosen row.
std::string SaveTransferPanel::ChoiceText(const SaveImportChoice& choice, bool chosen, bool english) {
  std::string text = chosen ? "<color=#ffd54a>" : "";
  text += Plain(choice.name) + "\n" + DateText(choice.modified) + "  ";
  if (choice.loads) {
    text += Text(kGold, english) + " " + std::to_string(choice.gold) + "  " + Text(kWeapons, english) + " " +
            std::to_string(choice.weapons.size());
    for (std::size_t i = 0; i < choice.weapons.size() && i < 2; ++i) text += (i ? ", " : ": ") + Plain(choice.weapons[i]);
    if (choice.weapons.size() > 2) text += ", ...";
  } else {
    text += Text(kCannotLoad, english);
  }
  return chosen ? text + "</color>" : text;
}

void SaveTransferPanel::ShowChooser() {
  const bool english = English();
  SetText(chooserHeading.get(), Text(confirming_ ? kConfirm : kPickHeading, english));
  for (int row = 0; row < kListRows; ++row) {
    engine::ui::RichText* label = choiceLabels[std::size_t(row)].get();
    if (!label) continue;
    // Rows count within the page while chosen_ counts within the whole list, so the highlight
    // moves off the page together with its save.
    const int index = firstShown_ + row;
    const bool shown = index < int(choices_.size());
    // The label's parent is switched, not the label, so a row without a save disappears with
    // everything in it.
    label->gameObject()->transform()->parent()->gameObject()->SetActive(shown);
    if (shown) SetText(label, ChoiceText(choices_[std::size_t(index)], index == chosen_, english));
  }
  // Paging only where the saves do not fit on one page.
  const bool pages = int(choices_.size()) > kListRows;
  // The captions' parents are switched for the same reason as the rows.
  for (engine::ui::RichText* caption : {newerCaption.get(), olderCaption.get()})
    if (caption) caption->gameObject()->transform()->parent()->gameObject()->SetActive(pages);
  SetText(newerCaption.get(), Text(kNewer, english));
  SetText(olderCaption.get(), Text(kOlder, english));
  SetText(loadCaption.get(), Text(confirming_ ? kReplace : kLoad, english));
  SetText(cancelCaption.get(), Text(kCancel, english));
}

void SaveTransferPanel::ChooseSave(int row) {
  const int index = firstShown_ + row;
  // A row past the end of the last page, or a negative one, changes nothing.
  if (row < 0 || index >= int(choices_.size())) return;
  chosen_ = index;
  // Picking a row withdraws an open question, so a yes meant for one save cannot replace the
  // progress with another.
  confirming_ = false;
  ShowChooser();
}

void SaveTransferPanel::ShowNewer() {
  // Pages move by whole steps of kListRows and stop at the start of the list.
  firstShown_ = std::max(0, firstShown_ - kListRows);
  ShowChooser();
}

void SaveTransferPanel::ShowOlder() {
  // Moves on only if a save lies beyond this page. If a page had 4 rows, 8 saves would stop at 4,
  // because 4 + 4 is not below 8, and 9 saves would go on to 8.
  if (firstShown_ + kListRows < int(choices_.size())) firstShown_ += kListRows;
  ShowChooser();
}

// Takes two calls for a loadable save: the first turns the chooser into the question, the second
// replaces the progress. An unloadable one goes straight through, and the import's refusal
// supplies the message.
void SaveTransferPanel::LoadChosen() {
  if (chosen_ >= int(choices_.size())) return;
  // A save that would not load replaces nothing, so there is nothing to ask.
  if (!confirming_ && choices_[std::size_t(chosen_)].loads) {
    confirming_ = true;
    ShowChooser();
    return;
  }
  // The name is copied before choices_ is cleared. The exchange also empties offered_, so that the
  // next choice from a list is not mistaken for a given text.
  const std::string name = choices_[std::size_t(chosen_)].name;
  const std::string offered = std::exchange(offered_, {});
  choices_.clear();
  confirming_ = false;
  if (chooser) chooser->SetActive(false);
  // A listed save is read from its file again by name, while a given text is imported from the
  // copy kept here.
  Show(offered.empty() ? SaveTransfer::ImportChoice(engine(), name) : SaveTransfer::ImportText(engine(), offered));
}

void SaveTransferPanel::CancelChoice() {
  // For a listed save the first cancel goes back from the question to the list. A given text has
  // no list to go back to, so cancelling closes the chooser and drops the text.
  if (confirming_ && offered_.empty()) {
    confirming_ = false;
    ShowChooser();
    return;
  }
  choices_.clear();
  offered_.clear();
  confirming_ = false;
  if (chooser) chooser->SetActive(false);
}

void SaveTransferPanel::Show(const SaveTransferResult& result) {
  // The whole result is kept, not the finished text, so Update can word it again in another
  // language.
  shown_ = result;
  hasMessage_ = true;
  // A successful export names the place the file went to; the other outcomes have fixed texts.
  SetText(messageLabel.get(), result.outcome == SaveTransferOutcome::Exported ? ExportedText(result.where, English())
                                                                              : Text(EntryOf(result.outcome), English()));
}

void SaveImportNotice::Start() {
  // Taking the notice also clears it, so a scene opened in the ordinary way stops here and the
  // message appears once per import.
  if (!SaveTransfer::TakeImportNotice()) return;
  // The panel that asked for the import belonged to the scene before the reload, so the result
  // comes from last_, which outlives scenes.
  if (SaveTransferPanel* rows = saveRows.get()) rows->Show(SaveTransfer::last());
  // Brings the settings menu to the state holding these rows, so the player sees the message
  // without opening it by hand.
  if (engine::Behaviour* menu = settingsMenu.get()) menu->CallOperation("SetAnimationState", settingsState);
}

ENGINE_OPERATIONS(SaveImportNotice) {}

// Operations are reached by these strings, as SaveImportNotice does with SetAnimationState, so a
// renamed string breaks its callers without a compile error. ChooseSave takes the row within the
// page as its argument.
ENGINE_OPERATIONS(SaveTransferPanel) {
  ops.Add("ExportSave", &SaveTransferPanel::ExportSave);
  ops.Add("ImportSave", &SaveTransferPanel::ImportSave);
  ops.Add("ChooseSave", &SaveTransferPanel::ChooseSave);
  ops.Add("ShowNewer", &SaveTransferPanel::ShowNewer);
  ops.Add("ShowOlder", &SaveTransferPanel::ShowOlder);
  ops.Add("LoadChosen", &SaveTransferPanel::LoadChosen);
  ops.Add("CancelChoice", &SaveTransferPanel::CancelChoice);
}
