#include "persistence/save_transfer.h"

#include <algorithm>
#include <array>
#include <variant>

#include "engine/core/engine.h"
#include "engine/services/save_storage.h"
#include "engine/store/preferences.h"
#include "engine/store/preferences_export.h"
#include "persistence/profile.h"
#include "persistence/save.h"
#include "persistence/save_system.h"

namespace {

constexpr std::array<std::string_view, 3> kSaveKeys{kSavedDataKey, kGoldenCoinsAmountKey, kLanguageKey};
constexpr std::array<std::string_view, 2> kLanguages{"en_US", "ru_RU"};

bool HoldsString(const engine::PreferenceValues& values, std::string_view key) {
  const auto it = values.All().find(key);
  return it != values.All().end() && std::holds_alternative<std::string>(it->second);
}

bool HoldsInt(const engine::PreferenceValues& values, std::string_view key) {
  const auto it = values.All().find(key);
  return it != values.All().end() && std::holds_alternative<int>(it->second);
}

// Why the values are not ones the game writes, or an empty string.
std::string ProblemWith(const engine::PreferenceValues& values) {
  if (values.All().find(kSavedDataKey) != values.All().end()) {
    if (!HoldsString(values, kSavedDataKey)) return "the saved record is not a text";
    engine::OrderedJson record;
    if (!engine::ParseJsonObject(values.GetString(kSavedDataKey, ""), record, "the imported saved record"))
      return "the saved record is not a JSON object";
  }
  if (values.All().find(kGoldenCoinsAmountKey) != values.All().end()) {
    if (!HoldsInt(values, kGoldenCoinsAmountKey)) return "the gold total is not a whole number";
    if (values.GetInt(kGoldenCoinsAmountKey, 0) < 0) return "the gold total is negative";
  }
  if (values.All().find(kLanguageKey) != values.All().end()) {
    const std::string language = values.GetString(kLanguageKey, "");
    if (std::find(kLanguages.begin(), kLanguages.end(), language) == kLanguages.end())
      return "the language is not one the game has";
  }
  return {};
}

SaveTransferResult Refused(engine::Engine& engine, SaveTransferOutcome outcome, std::string problem) {
  SaveTransferResult result;
  result.outcome = outcome;
  result.problem = std::move(problem);
  engine.log().Warning("Save import refused, nothing changed: " + result.problem);
  return result;
}

// The profile has taken the imported values; every other reader of the three keys takes them
// with the scene, which opens again.
void TakeImported(engine::Engine& engine) {
  engine.LoadScene(engine.activeSceneName());
}

}  // namespace

SaveTransferResult SaveTransfer::Export(engine::Engine& engine) {
  const engine::PreferencesExport exported = engine::ExportPreferences(engine::Preferences::Of(engine), kSaveKeys);
  SaveTransferResult result;
  result.where = engine::SaveStorage::Of(engine).DeliverExport(engine, {exported.fileText, exported.code});
  result.outcome = result.where.empty() ? SaveTransferOutcome::ExportFailed : SaveTransferOutcome::Exported;
  // The code works even when the file could not be made.
  result.code = exported.code;
  result.number = last_.number + 1;
  last_ = result;
  return result;
}

void SaveTransfer::Import(engine::Engine& engine, std::function<void(const SaveTransferResult&)> done) {
  engine::SaveStorage::Of(engine).RequestImport(engine, [&engine, done = std::move(done)](std::string text) {
    const SaveTransferResult result = ImportText(engine, text);
    if (done) done(result);
  });
}

SaveTransferResult SaveTransfer::ImportText(engine::Engine& engine, std::string_view text) {
  const engine::ReadExport read = engine::ReadPreferencesExport(text);
  SaveTransferResult result;
  switch (read.outcome) {
    case engine::ExportReading::Empty:
      result.outcome = SaveTransferOutcome::NothingGiven;
      engine.log().Info("Save import: nothing was given");
      break;
    case engine::ExportReading::Foreign:
      result = Refused(engine, SaveTransferOutcome::Foreign, read.problem);
      break;
    case engine::ExportReading::Damaged:
      result = Refused(engine, SaveTransferOutcome::Damaged, read.problem);
      break;
    case engine::ExportReading::Read:
      if (const std::string problem = ProblemWith(read.values); !problem.empty()) {
        result = Refused(engine, SaveTransferOutcome::Damaged, problem);
        break;
      }
      const bool written = Profile::ReplaceSaved(engine, read.values);
      for (const auto& [key, value] : read.values.All())
        if (std::find(kSaveKeys.begin(), kSaveKeys.end(), key) == kSaveKeys.end())
          engine.log().Info("Save import: " + key + " is not a key of the game; left out");
      result.outcome = written ? SaveTransferOutcome::Imported : SaveTransferOutcome::NotWritten;
      engine.log().Info(result.outcome == SaveTransferOutcome::Imported
                            ? "Save imported"
                            : "Save imported; it will be written to storage at the next save");
      TakeImported(engine);
      importNotice_ = true;
      break;
  }
  result.number = last_.number + 1;
  last_ = result;
  return result;
}

const char* SaveTransferOutcomeName(SaveTransferOutcome outcome) {
  switch (outcome) {
    case SaveTransferOutcome::Exported:
      return "Exported";
    case SaveTransferOutcome::ExportFailed:
      return "ExportFailed";
    case SaveTransferOutcome::Imported:
      return "Imported";
    case SaveTransferOutcome::NothingGiven:
      return "NothingGiven";
    case SaveTransferOutcome::Foreign:
      return "Foreign";
    case SaveTransferOutcome::Damaged:
      return "Damaged";
    case SaveTransferOutcome::NotWritten:
      return "NotWritten";
  }
  return "Unknown";
}

bool SaveTransfer::SaveIsPersistent(engine::Engine& engine) {
  return engine::SaveStorage::Of(engine).Persistence() == engine::StoragePersistence::Persistent;
}
