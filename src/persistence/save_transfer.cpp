/*
 * Packs the stored preference keys into an export and takes such a text back after checking it.
 * ReadPreferencesExport unpacks a text, and ProblemWith then judges its values; the export, the
 * preview and the import all pass through that one check, so they agree on what is acceptable. An
 * accepted import goes to the profile first and then loads the active scene again. Finished
 * exports and imports leave their result in last_ under a growing number, while CheckText and
 * ImportChoices touch neither last_ nor the store.
 */
#include "persistence/save_transfer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <type_traits>
#include <variant>

#include "armory/weapon_properties.h"
#include "engine/core/engine.h"
#include "engine/services/save_storage.h"
#include "engine/store/preferences.h"
#include "engine/store/preferences_export.h"
#include "persistence/profile.h"
#include "persistence/save.h"
#include "persistence/save_system.h"

namespace {

// Export packs these keys, and ImportText logs any other key it meets. A new key also needs its
// own check in ProblemWith.
constexpr std::array<std::string_view, 3> kSaveKeys{kSavedDataKey, kGoldenCoinsAmountKey, kLanguageKey};
// An import with a language outside this list is refused, so a newly added language must be
// entered here before saves that use it can be exported or imported.
constexpr std::array<std::string_view, 2> kLanguages{"en_US", "ru_RU"};

// Stricter than SaveSystem::FindWeaponTemplate, which goes by name alone: the template must also
// carry WeaponProperties, so the name of some other template does not pass as a weapon.
bool IsKnownWeapon(engine::Engine& engine, const std::string& name) {
  for (engine::GameObject* root : engine.templateStore().rootObjects())
    if (root->name() == name && root->GetComponent<WeaponProperties>()) return true;
  return false;
}

// Why the saved record's text is not one the game writes, or an empty string. Members the record
// lacks are ignored and missing ones keep their defaults, as the record's reader does.
std::string ProblemWithRecord(engine::Engine& engine, const std::string& text) {
  engine::OrderedJson record;
  if (!engine::ParseJsonObject(text, record, "the imported saved record")) return "the saved record is not a JSON object";
  // A missing list is accepted, but one that is present must be an array of distinct, known weapon
  // names. CheckText relies on this when it reads the names without testing their type.
  if (const auto weapons = record.find("weapons"); weapons != record.end()) {
    if (!weapons->is_array()) return "the bought weapons are not a list";
    std::set<std::string> seen;
    for (const auto& weapon : *weapons) {
      if (!weapon.is_string()) return "a bought weapon is not a name";
      const std::string name = weapon.get<std::string>();
      if (!IsKnownWeapon(engine, name)) return "the bought weapons hold one the game does not have";
      // insert reports false in second when the name was already in the set, which is how a
      // repeated weapon is noticed.
      if (!seen.insert(name).second) return "the bought weapons name one weapon twice";
    }
  }
  // Null is accepted because the record's writer stores null when no weapon is equipped.
  if (const auto equipped = record.find("equippedWeapon"); equipped != record.end() && !equipped->is_null()) {
    if (!equipped->is_string() || !IsKnownWeapon(engine, equipped->get<std::string>()))
      return "the equipped weapon is not one the game has";
  }
  ::Save defaults;
  std::string problem;
  // Fields calls this with each member's name and value. The if constexpr picks out the bool
  // members at compile time, so a new switch added to Save::Fields is checked here without further
  // work. Once problem is set, later switches leave it alone, and the first fault found is the one
  // reported.
  const auto checkSwitch = [&](const char* name, auto& field) {
    using Field = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, bool>) {
      const auto it = record.find(name);
      if (problem.empty() && it != record.end() && !it->is_boolean())
        problem = std::string("the switch ") + name + " is not true or false";
    }
  };
  // The record made above only supplies names and types to the visitor; its values are not
  // compared with anything.
  defaults.Fields(checkSwitch);
  return problem;
}

// Why the exported members are not ones the game writes, or an empty string.
std::string ProblemWith(engine::Engine& engine, const nlohmann::json& members) {
  const auto record = members.find(kSavedDataKey);
  const auto gold = members.find(kGoldenCoinsAmountKey);
  const auto language = members.find(kLanguageKey);
  // One or two of the keys may be missing, as in a store where the language was never set, but a
  // text with none of them has nothing to import.
  if (record == members.end() && gold == members.end() && language == members.end())
    return "it holds none of the saved record, the gold total and the language";
  if (record != members.end()) {
    if (!record->is_string()) return "the saved record is not a text";
    if (std::string problem = ProblemWithRecord(engine, record->get<std::string>()); !problem.empty()) return problem;
  }
  if (gold != members.end()) {
    // Exactly what the game writes: no fraction, no exponent past an int, nothing below zero.
    const bool whole = gold->is_number_unsigned() || gold->is_number_integer();
    // The type test comes first, so the get calls run on integers alone; 5.0 is held as a
    // floating-point number and is refused. An unsigned value too large for int64 turns negative
    // in the conversion: 18446744073709551615 reads as -1 and already fails the second test.
    // 2147483647 passes, 2147483648 does not.
    if (!whole || gold->get<std::int64_t>() < 0 ||
        (gold->is_number_unsigned() && gold->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) ||
        gold->get<std::int64_t>() > std::numeric_limits<int>::max())
      return "the gold total is not a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max());
  }
  if (language != members.end()) {
    if (!language->is_string() ||
        std::find(kLanguages.begin(), kLanguages.end(), language->get<std::string>()) == kLanguages.end())
      return "the language is not one the game has";
  }
  return {};
}

// Builds and logs the refusal but does not number it or put it in last_; the caller has to do both
// before returning.
SaveTransferResult Refused(engine::Engine& engine, SaveTransferOutcome outcome, std::string problem) {
  SaveTransferResult result;
  result.outcome = outcome;
  result.problem = std::move(problem);
  engine.log().Warning("Save import refused, nothing changed: " + result.problem);
  return result;
}

// Hands checked values to the profile (the three keys, the shared record and the gold total at
// once); every other reader of the keys takes them with the scene, which opens again. Returns
// whether the store wrote them.
bool TakeImported(engine::Engine& engine, const engine::PreferenceValues& values) {
  // The values must be in place before the scene is loaded, since its behaviours read them as they
  // start. The scene is loaded even when the write failed, because the values have been taken all
  // the same.
  const bool written = Profile::ReplaceSaved(engine, values);
  engine.LoadScene(engine.activeSceneName());
  return written;
}

}  // namespace

SaveTransferResult SaveTransfer::Export(engine::Engine& engine) {
  const engine::PreferencesExport exported = engine::ExportPreferences(engine::Preferences::Of(engine), kSaveKeys);
  SaveTransferResult result;
  result.problem = exported.problem;
  // An export must come back: one the import would refuse is not handed out.
  if (result.problem.empty()) {
    // The finished text is read back and put through the import's own checks, so a fault in the
    // packing or in the stored values shows up now and not when the player needs the save.
    const engine::ReadExport read = engine::ReadPreferencesExport(exported.fileText);
    result.problem = read.outcome == engine::ExportReading::Read ? ProblemWith(engine, read.members) : read.problem;
  }
  if (!result.problem.empty()) {
    engine.log().Warning("Save export refused: " + result.problem);
    result.outcome = SaveTransferOutcome::ExportRefused;
  } else {
    result.where = engine::SaveStorage::Of(engine).DeliverExport(engine, {exported.fileText, exported.code});
    // An empty place means the platform did not take the export. A refused export does not get
    // this far, so its code and place stay empty.
    result.outcome = result.where.empty() ? SaveTransferOutcome::ExportFailed : SaveTransferOutcome::Exported;
    // The code works even when the file could not be made.
    result.code = exported.code;
  }
  result.number = last_.number + 1;
  last_ = result;
  return result;
}

void SaveTransfer::Import(engine::Engine& engine, std::function<void(const SaveTransferResult&)> done) {
  // The callback holds the engine by reference, so the engine has to outlive the request. done is
  // moved into it and may be empty, hence the test before the call.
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
      // The text unpacked correctly, yet a value in it is unacceptable. This is reported as
      // Damaged too, and the break leaves the switch before anything is replaced.
      if (const std::string problem = ProblemWith(engine, read.members); !problem.empty()) {
        result = Refused(engine, SaveTransferOutcome::Damaged, problem);
        break;
      }
      // An unknown key does not refuse the import; it is merely noted in the log.
      for (const auto& [key, value] : read.values.All())
        if (std::find(kSaveKeys.begin(), kSaveKeys.end(), key) == kSaveKeys.end())
          engine.log().Info("Save import: " + key + " is not a key of the game; left out");
      result.outcome = TakeImported(engine, read.values) ? SaveTransferOutcome::Imported : SaveTransferOutcome::NotWritten;
      engine.log().Info(result.outcome == SaveTransferOutcome::Imported
                            ? "Save imported"
                            : "Save imported; it will be written to storage at the next save");
      // Set for NotWritten as well, since in both cases the scene is loaded again and its
      // SaveImportNotice has a result to show from last_.
      importNotice_ = true;
      break;
  }
  // Numbers start at 1 because last_ begins with 0, so a changed number tells a waiting reader
  // that a new result is there, even if the outcome is the same as before.
  result.number = last_.number + 1;
  last_ = result;
  return result;
}

// Runs the same checks as ImportText without taking anything. A text that fails keeps gold at 0
// and an empty weapon list, with the reason in problem.
SaveImportChoice SaveTransfer::CheckText(engine::Engine& engine, std::string_view text, std::string name) {
  SaveImportChoice choice;
  choice.name = std::move(name);
  const engine::ReadExport read = engine::ReadPreferencesExport(text);
  choice.problem = read.outcome == engine::ExportReading::Read ? ProblemWith(engine, read.members) : read.problem;
  choice.loads = choice.problem.empty();
  if (!choice.loads) return choice;
  choice.gold = read.values.GetInt(kGoldenCoinsAmountKey, 0);
  engine::OrderedJson record;
  const std::string recordText = read.values.GetString(kSavedDataKey, "");
  // A save without a record is still loadable and simply lists no weapons. The names are read
  // without a type test because ProblemWith has already refused anything but strings.
  if (!recordText.empty() && engine::ParseJsonObject(recordText, record, "the offered saved record"))
    if (const auto weapons = record.find("weapons"); weapons != record.end())
      for (const auto& weapon : *weapons) choice.weapons.push_back(weapon.get<std::string>());
  return choice;
}

std::vector<SaveImportChoice> SaveTransfer::ImportChoices(engine::Engine& engine) {
  engine::SaveStorageBackend& platform = engine::SaveStorage::Of(engine).backend();
  std::vector<SaveImportChoice> choices;
  for (const engine::SaveImportFile& file : platform.ListImports(engine.log())) {
    std::string text;
    SaveImportChoice choice;
    // An unreadable file stays in the list with its reason, so the player sees the row instead of
    // wondering where the save went.
    if (platform.ReadImport(file.name, text, engine.log())) {
      choice = CheckText(engine, text, file.name);
    } else {
      choice.name = file.name;
      choice.problem = "it cannot be read";
    }
    // Set after the branches because CheckText returns a whole new choice, which would overwrite a
    // time stored earlier.
    choice.modified = file.modified;
    choices.push_back(std::move(choice));
  }
  return choices;
}

// Reads the file anew, since it may have changed or vanished after it was listed; ImportText then
// repeats the checks on what is there now.
SaveTransferResult SaveTransfer::ImportChoice(engine::Engine& engine, const std::string& name) {
  std::string text;
  if (!engine::SaveStorage::Of(engine).backend().ReadImport(name, text, engine.log())) {
    SaveTransferResult result = Refused(engine, SaveTransferOutcome::Damaged, name + " cannot be read");
    // This path does not reach ImportText, so it has to number and remember its own result.
    result.number = last_.number + 1;
    last_ = result;
    return result;
  }
  return ImportText(engine, text);
}

const char* SaveTransferOutcomeName(SaveTransferOutcome outcome) {
  switch (outcome) {
    case SaveTransferOutcome::Exported:
      return "Exported";
    case SaveTransferOutcome::ExportFailed:
      return "ExportFailed";
    case SaveTransferOutcome::ExportRefused:
      return "ExportRefused";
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
  // Reached only by a value that is none of the enumerators. Leaving out a default label lets the
  // compiler warn when a new outcome has no name.
  return "Unknown";
}

// Best effort and not yet known both answer false; the panel asks for the persistence itself to
// tell the two apart.
bool SaveTransfer::SaveIsPersistent(engine::Engine& engine) {
  return engine::SaveStorage::Of(engine).Persistence() == engine::StoragePersistence::Persistent;
}
