#pragma once
// The settings panel's save export and import: the three preference keys (the saved record, the
// gold total, the language) leave as a file and a short code through the platform's save
// storage, and come back only whole and checked. An import that cannot be read, or that holds
// values the game would not write, changes nothing; one that is taken replaces all three keys,
// the shared record and the gold total, and reopens the scene so every reader sees it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

enum class SaveTransferOutcome {
  Exported,
  ExportFailed,  // the platform could not take the export (a folder that cannot be written)
  ExportRefused,  // the save is one an import would refuse (too large, or holding foreign values)
  Imported,
  NothingGiven,  // the player gave no file and no code
  Foreign,       // not a Steelwave save
  Damaged,       // a Steelwave save that is cut short, altered or holds values the game never writes
  NotWritten,    // taken, but the store could not write it yet (it tries again at the next save)
};

struct SaveTransferResult {
  SaveTransferOutcome outcome = SaveTransferOutcome::NothingGiven;
  // After an export: the code to copy and where the file went.
  std::string code;
  std::string where;
  // Why an import was refused, for the log.
  std::string problem;
  // Counts the exports and imports of this run, this one included (the page waits on it).
  int number = 0;
};

// A save the player may pick for an import, as the platform lists it and as it would load.
struct SaveImportChoice {
  std::string name;
  std::int64_t modified = 0;  // seconds since 1970
  // Whether it would be taken; if not, why (for the log).
  bool loads = false;
  std::string problem;
  int gold = 0;
  std::vector<std::string> weapons;
};

// The outcome's name: "Exported", "Damaged", ...
const char* SaveTransferOutcomeName(SaveTransferOutcome outcome);

class SaveTransfer {
 public:
  // Exports what the store holds now under the three keys.
  static SaveTransferResult Export(engine::Engine& engine);
  // Asks the platform for a file or a code, then imports it; `done` hears how it went.
  static void Import(engine::Engine& engine, std::function<void(const SaveTransferResult&)> done = {});
  // Imports a file's text or a code.
  static SaveTransferResult ImportText(engine::Engine& engine, std::string_view text);
  // The saves the platform keeps for the player to pick from, newest first, each read and checked
  // (nothing changes); empty where the platform asks the player itself (Import).
  static std::vector<SaveImportChoice> ImportChoices(engine::Engine& engine);
  // A save given as text (a picked file, a pasted code) as it would load, checked; nothing changes.
  static SaveImportChoice CheckText(engine::Engine& engine, std::string_view text, std::string name);
  // Imports the listed save of that name, read again and checked again.
  static SaveTransferResult ImportChoice(engine::Engine& engine, const std::string& name);
  // Whether the platform keeps the saves for good (the settings panel's line).
  static bool SaveIsPersistent(engine::Engine& engine);
  // The outcome of the last export or import of this run (the page's status reads it).
  static const SaveTransferResult& last() { return last_; }
  // Whether an import was just taken and its scene reopened, asked once: the reopened settings
  // panel then tells the player how it went, which the panel that asked for it cannot.
  static bool TakeImportNotice() { return std::exchange(importNotice_, false); }

 private:
  static inline SaveTransferResult last_;
  static inline bool importNotice_ = false;
  friend void ResetGameClassState();
};
