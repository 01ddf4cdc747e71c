#pragma once
// The player's profile: everything that outlives a match (the gold total, the bought and the
// equipped weapon, the switches, the language, the first launch) and the sign-in of the run.
// Its operations are the only code that changes them: each writes the class-wide value the game
// reads (GoldenCoinsCounter::goldenCoinsAmount, SaveSystem::saveData, LaunchManager::isOnline)
// and the preferences store in one step, and those that end a piece of play write the store to
// disk, so a killed game keeps what was earned up to its last milestone. Everything else reads.

#include <string>

#include "persistence/save.h"

namespace engine {
class Engine;
class GameObject;
class PreferenceValues;
}  // namespace engine

class Profile {
 public:
  // The gold total and the sign-in, as the game's class-wide names also read them.
  static int Gold() { return gold_; }
  static bool SignedIn() { return signedIn_; }

  // The gold total takes the stored one (a gold label when created); a stored value the game
  // never writes (absent, negative) is stored as the total it reads as.
  static void ReadStoredGold(engine::Engine& engine);
  // Coins earned in a match (a coin picked up, the style bonus): added and stored; they reach
  // the disk with the match's end. The total stops at the largest int instead of wrapping.
  static void EarnGold(engine::Engine& engine, int coins);
  // A finished rewarded video's coins: added, stored and written to disk.
  static void VideoRewarded(engine::Engine& engine, int coins);
  // Buys the weapon template named `weapon` for `price`: false, changing nothing, when the total
  // is below the price. The lowered total and the longer weapon list reach the disk in one write.
  static bool BuyWeapon(engine::Engine& engine, const std::string& weapon, int price);
  // The weapon the player fights with from now on (a weapon template, or none); written to disk.
  static void EquipWeapon(engine::Engine& engine, engine::GameObject* weapon);
  // One of the record's switches (blood, sound, music, visual effects, reduce motion, ...) set
  // by the player; written to disk.
  static void SetSwitch(engine::Engine& engine, bool ::Save::*flag, bool on);
  // The player's language choice ("en_US" or "ru_RU"); written to disk.
  static void SetLanguage(engine::Engine& engine, const std::string& language);
  // The language the device suggests, taken when none is stored; it reaches the disk with the
  // next write.
  static void TakeDeviceLanguage(engine::Engine& engine, const std::string& language);
  // The launch screen has led the first launch on to the tutorial; written to disk.
  static void FirstLaunchDone(engine::Engine& engine);
  // The kill score of a finished match, kept when above the best so far (a negative one never
  // is); stored, reaching the disk with the match's end. True when it is a new best.
  static bool RecordBest(engine::Engine& engine, int score);
  // A match is over (after its style bonus and its score post) or left: written to disk.
  static void MatchEnded(engine::Engine& engine);
  // The tutorial is over: what it gave is written to disk.
  static void TutorialEnded(engine::Engine& engine);
  // The shared record takes the stored one, weapons found among the templates by name (for a run
  // set up before any scene reads it).
  static void ReadStoredRecord(engine::Engine& engine);
  // A save taken from elsewhere (an import): the three keys take `values` (a key it lacks is
  // removed), the record and the gold total follow. False when the disk could not take it yet.
  static bool ReplaceSaved(engine::Engine& engine, const engine::PreferenceValues& values);
  // The gold total replaced outright and written to disk (a test build's hook).
  static void ReplaceGold(engine::Engine& engine, int amount);
  // The shared record into the store and onto the disk (what SaveSystem::Save does).
  static bool Save(engine::Engine& engine);

  static void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }

  // A fresh run's profile, in memory only (the test worlds start and end with it).
  static void Reset();

 private:
  static void StoreGold(engine::Engine& engine);
  static bool Flush(engine::Engine& engine);

  static inline int gold_ = 0;
  static inline bool signedIn_ = false;
  // Their class-wide names refer to the profile's values.
  friend class GoldenCoinsCounter;
  friend class LaunchManager;
};
