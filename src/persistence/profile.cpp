/*
 * Moves the player's data between three places: the values in memory, the preferences store, and
 * the disk. A change is made in memory first, copied to the store by StoreGold or StoreRecord, and
 * written out by Flush. EarnGold, RecordBest and TakeDeviceLanguage stop at the store, so a later
 * flush such as MatchEnded must follow for their changes to last. The ReadStored methods and
 * ReplaceSaved go the other way, from store to memory.
 */
#include "persistence/profile.h"

#include <array>
#include <climits>
#include <string_view>
#include <variant>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services/save_storage.h"
#include "engine/store/preference_values.h"
#include "engine/store/preferences.h"
#include "engine/store/record_json.h"
#include "persistence/save_system.h"

namespace {

constexpr std::array<std::string_view, 3> kProfileKeys{kSavedDataKey, kGoldenCoinsAmountKey, kLanguageKey};

// The record is stored whole as one JSON string, so a change to a single field rewrites all of it.
void StoreRecord(engine::Engine& engine) {
  engine::Preferences::Of(engine).SetString(kSavedDataKey, engine::ToJson(SaveSystem::saveData));
}

}  // namespace

void Profile::StoreGold(engine::Engine& engine) { engine::Preferences::Of(engine).SetInt(kGoldenCoinsAmountKey, gold_); }

bool Profile::Flush(engine::Engine& engine) { return engine::Preferences::Of(engine).Flush(); }

void Profile::ReadStoredGold(engine::Engine& engine) {
  const engine::PreferencesStore& store = engine::Preferences::Of(engine);
  gold_ = StoredGoldenCoinsAmount(store);
  // The key is tested separately because an absent one reads as 0 here, which would look like a
  // correctly stored total of 0.
  if (!store.HasKey(kGoldenCoinsAmountKey) || store.GetInt(kGoldenCoinsAmountKey, 0) != gold_) StoreGold(engine);
}

void Profile::EarnGold(engine::Engine& engine, int coins) {
  // The room left is compared before adding, so the sum cannot overflow: at 2147483637 with 25
  // coins, the total is above 2147483622 and becomes 2147483647. Zero or negative coins leave it
  // unchanged.
  if (coins > 0) gold_ = gold_ > INT_MAX - coins ? INT_MAX : gold_ + coins;
  StoreGold(engine);
}

void Profile::VideoRewarded(engine::Engine& engine, int coins) {
  EarnGold(engine, coins);
  Flush(engine);
}

bool Profile::BuyWeapon(engine::Engine& engine, const std::string& weapon, int price) {
  // Subtracting a negative price would add gold.
  if (price < 0) {
    engine.log().Warning("Profile: " + weapon + " has a negative price; it is not sold");
    return false;
  }
  // A price equal to the total is accepted and leaves 0.
  if (gold_ < price) return false;
  gold_ -= price;
  SaveSystem::saveData.weapons.push_back(weapon);
  StoreGold(engine);
  StoreRecord(engine);
  Flush(engine);
  // A bought weapon is worth keeping: ask the platform to keep the save (once a run).
  engine::SaveStorage::Of(engine).RequestPersistence(engine);
  return true;
}

void Profile::EquipWeapon(engine::Engine& engine, engine::GameObject* weapon) {
  SaveSystem::saveData.equippedWeapon = weapon;
  Save(engine);
}

// The flag is a pointer to a bool member of the record, so one method serves every switch. The
// leading :: names the record type, which the method Save would otherwise hide inside this class.
void Profile::SetSwitch(engine::Engine& engine, bool ::Save::*flag, bool on) {
  SaveSystem::saveData.*flag = on;
  Save(engine);
}

void Profile::SetLanguage(engine::Engine& engine, const std::string& language) {
  TakeDeviceLanguage(engine, language);
  Flush(engine);
}

void Profile::TakeDeviceLanguage(engine::Engine& engine, const std::string& language) {
  engine::Preferences::Of(engine).SetString(kLanguageKey, language);
}

void Profile::FirstLaunchDone(engine::Engine& engine) {
  SaveSystem::saveData.firstLaunch = false;
  Save(engine);
}

bool Profile::RecordBest(engine::Engine& engine, int score) {
  // Equalling the best is not a new best, and nothing is stored then.
  if (score <= SaveSystem::saveData.bestScore) return false;
  SaveSystem::saveData.bestScore = score;
  StoreRecord(engine);
  return true;
}

void Profile::MatchEnded(engine::Engine& engine) { Flush(engine); }

void Profile::TutorialEnded(engine::Engine& engine) { Flush(engine); }

void Profile::ReadStoredRecord(engine::Engine& engine) {
  ::Save record;
  const std::string stored = engine::Preferences::Of(engine).GetString(kSavedDataKey);
  if (!stored.empty()) {
    const WeaponTemplateResolver resolver = [&engine](const std::string& name) {
      return SaveSystem::FindWeaponTemplate(engine, name);
    };
    WeaponResolverScope scope(resolver);
    // A failed read may have filled some fields already, so the record starts over with its
    // defaults.
    if (!engine::FromJsonOverwrite(stored, record, "the saved record")) record = ::Save{};
  }
  // Assigned only once reading is done, so the shared record is not seen half filled.
  SaveSystem::saveData = record;
}

bool Profile::ReplaceSaved(engine::Engine& engine, const engine::PreferenceValues& values) {
  engine::PreferencesStore& store = engine::Preferences::Of(engine);
  // Only these keys are touched; other preferences stay. A value that is neither text nor an int
  // is removed like a missing one.
  for (const std::string_view key : kProfileKeys) {
    const auto it = values.All().find(key);
    if (it != values.All().end() && std::holds_alternative<std::string>(it->second))
      store.SetString(key, std::get<std::string>(it->second));
    else if (it != values.All().end() && std::holds_alternative<int>(it->second))
      store.SetInt(key, std::get<int>(it->second));
    else
      store.DeleteKey(key);
  }
  // Memory follows the store even when the disk write fails, so the run goes on with the imported
  // values.
  const bool written = Flush(engine);
  ReadStoredRecord(engine);
  gold_ = StoredGoldenCoinsAmount(store);
  return written;
}

void Profile::ReplaceGold(engine::Engine& engine, int amount) {
  gold_ = amount < 0 ? 0 : amount;
  StoreGold(engine);
  Flush(engine);
}

bool Profile::Save(engine::Engine& engine) {
  StoreRecord(engine);
  return Flush(engine);
}

// The preferences store is left as it is.
void Profile::Reset() {
  gold_ = 0;
  signedIn_ = false;
  SaveSystem::saveData = ::Save{};
}
