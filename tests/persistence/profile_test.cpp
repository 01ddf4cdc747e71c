// Each operation of the profile, from one stored profile: what the store holds after it (and the
// class-wide values with it), and what the disk holds when the game is killed right after it.

#include "persistence/profile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

#include "../engine/store/killed_right_after.h"
#include "../engine/store/temp_dir.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/preference_values.h"
#include "engine/store/preferences.h"
#include "engine/store/record_json.h"
#include "enemies/golden_coins_counter.h"
#include "frontend/launch_manager.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace {

using nlohmann::json;

// Totals in the case table are worked out by hand from this: 100 - 60 = 40, 100 - 100 = 0, and a
// price of 101 is one coin too many. Changing it means changing those numbers.
constexpr int kStartGold = 100;
constexpr const char* kOwned = "LightSword_Common_1";
constexpr const char* kBought = "Katana_Epic_1";

// The three keys as a file shows them, the saved record unpacked.
json KeysOf(const json& file) {
  // A key that is absent stays absent here, so a removed language does not compare equal to an
  // empty one.
  json keys = json::object();
  for (const char* key : {kGoldenCoinsAmountKey, kLanguageKey})
    if (file.contains(key)) keys[key] = file[key];
  // The record is stored as JSON text inside a string. Parsing it makes the comparison ignore
  // member order and whitespace.
  if (file.contains(kSavedDataKey)) keys[kSavedDataKey] = json::parse(file[kSavedDataKey].get<std::string>());
  return keys;
}

// Rebuilds the shape of the file from a live store and hands it to the overload above, so one set
// of expected values serves both memory and disk.
json KeysOf(const engine::PreferencesStore& store) {
  json file = json::object();
  if (store.HasKey(kGoldenCoinsAmountKey)) file[kGoldenCoinsAmountKey] = store.GetInt(kGoldenCoinsAmountKey);
  if (store.HasKey(kLanguageKey)) file[kLanguageKey] = store.GetString(kLanguageKey);
  if (store.HasKey(kSavedDataKey)) file[kSavedDataKey] = store.GetString(kSavedDataKey);
  return KeysOf(file);
}

// The record as stored: the defaults with `changes` over them.
json Record(const json& changes = json::object()) {
  ::Save record;
  // The same single weapon that StoredProfile writes, so Record() without changes equals the
  // record every case starts from.
  record.weapons = {kOwned};
  json stored = json::parse(engine::ToJson(record));
  // A merge patch replaces arrays whole, so a change to "weapons" has to list kOwned again beside
  // the new name. A null in the patch would remove the member rather than set it to null.
  stored.merge_patch(changes);
  return stored;
}

// The default language matches StoredProfile. A null language leaves the key out altogether.
json Keys(int gold, const json& record = Record(), const char* language = "en_US") {
  json keys = {{kGoldenCoinsAmountKey, gold}, {kSavedDataKey, record}};
  if (language) keys[kLanguageKey] = language;
  return keys;
}

// The operation runs twice, once against a live store and once under the kill, so it must rely on
// nothing but the engine it is given.
struct Case {
  const char* name;
  std::function<void(engine::Engine&)> operation;
  json inMemory;
  // What a kill right after the operation leaves on disk.
  json onDisk;
};

// The helpers are static and the fixture holds no world, because each case needs fresh worlds of
// its own.
class ProfileTest : public ::testing::Test {
 protected:
  // The stored profile every case starts from, written to disk and read as a launch reads it.
  static void StoredProfile(engine::Engine& e) {
    engine::PreferencesStore& store = engine::Preferences::Of(e);
    ::Save record;
    record.weapons = {kOwned};
    store.SetString(kSavedDataKey, engine::ToJson(record));
    store.SetInt(kGoldenCoinsAmountKey, kStartGold);
    store.SetString(kLanguageKey, "en_US");
    // Puts the starting profile on disk, so an operation that does not flush leaves exactly this
    // behind: a picked-up coin gives 101 in memory and 100 in the file.
    store.Flush();
    // The weapon has to exist under its name, since both Bought() and the resolver in
    // StoredRecord() look it up with Find.
    e.CreateObject(kBought);
    // The operations work on the class-wide values, so these are loaded from the store only after
    // it has been filled.
    Profile::ReadStoredRecord(e);
    Profile::ReadStoredGold(e);
  }

  static engine::GameObject* Bought(engine::Engine& e) { return e.Find(kBought); }

  // The stored record as a reader gets it.
  static ::Save StoredRecord(engine::Engine& e) {
    ::Save record;
    // A record holds its equipped weapon as a name. While the scope lives, reading the record
    // turns that name back into an object of this engine.
    const WeaponTemplateResolver resolver = [&e](const std::string& name) { return e.Find(name); };
    WeaponResolverScope scope(resolver);
    // Members missing from the text keep the defaults of the fresh record, which matters for the
    // imported save with its two members.
    engine::FromJsonOverwrite(engine::Preferences::Of(e).GetString(kSavedDataKey), record);
    return record;
  }
};

TEST_F(ProfileTest, EachOperationStoresAtOnceAndThoseThatEndPlayReachTheDisk) {
  // Expected in both places when a purchase is refused, and on disk alone for the two operations
  // that do not flush: the coin and the device language.
  const json before = Keys(kStartGold);
  // The record as the export held it; the language it lacked is gone.
  const json imported = {{kGoldenCoinsAmountKey, 5}, {kSavedDataKey, {{"weapons", {kBought}}, {"musicIsActive", false}}}};
  const Case cases[] = {
      {"coin picked up", [](engine::Engine& e) { Profile::EarnGold(e, 1); }, Keys(101), before},
      {"match ended",
       [](engine::Engine& e) {
         // Neither pickup is on disk by itself; the end of the match has to carry both there, 100
         // + 1 + 3 = 104.
         Profile::EarnGold(e, 1);
         Profile::EarnGold(e, 3);
         Profile::MatchEnded(e);
       },
       Keys(104), Keys(104)},
      {"rewarded video", [](engine::Engine& e) { Profile::VideoRewarded(e, 6); }, Keys(106), Keys(106)},
      {"tutorial ended",
       [](engine::Engine& e) {
         Profile::EarnGold(e, 1);
         Profile::TutorialEnded(e);
       },
       Keys(101), Keys(101)},
      {"weapon bought", [](engine::Engine& e) { EXPECT_TRUE(Profile::BuyWeapon(e, kBought, 60)); },
       Keys(40, Record({{"weapons", {kOwned, kBought}}})), Keys(40, Record({{"weapons", {kOwned, kBought}}}))},
      {"weapon bought with all the gold", [](engine::Engine& e) { EXPECT_TRUE(Profile::BuyWeapon(e, kBought, 100)); },
       Keys(0, Record({{"weapons", {kOwned, kBought}}})), Keys(0, Record({{"weapons", {kOwned, kBought}}}))},
      {"weapon too dear", [](engine::Engine& e) { EXPECT_FALSE(Profile::BuyWeapon(e, kBought, 101)); }, before, before},
      {"weapon at a negative price", [](engine::Engine& e) { EXPECT_FALSE(Profile::BuyWeapon(e, kBought, -5)); },
       before, before},
      {"weapon equipped", [](engine::Engine& e) { Profile::EquipWeapon(e, Bought(e)); },
       Keys(kStartGold, Record({{"equippedWeapon", kBought}})), Keys(kStartGold, Record({{"equippedWeapon", kBought}}))},
      {"blood switched off", [](engine::Engine& e) { Profile::SetSwitch(e, &::Save::bloodIsActivce, false); },
       Keys(kStartGold, Record({{"bloodIsActivce", false}})), Keys(kStartGold, Record({{"bloodIsActivce", false}}))},
      {"reduce motion on", [](engine::Engine& e) { Profile::SetSwitch(e, &::Save::reduceMotion, true); },
       Keys(kStartGold, Record({{"reduceMotion", true}})), Keys(kStartGold, Record({{"reduceMotion", true}}))},
      {"language chosen", [](engine::Engine& e) { Profile::SetLanguage(e, "ru_RU"); },
       Keys(kStartGold, Record(), "ru_RU"), Keys(kStartGold, Record(), "ru_RU")},
      {"device language taken", [](engine::Engine& e) { Profile::TakeDeviceLanguage(e, "ru_RU"); },
       Keys(kStartGold, Record(), "ru_RU"), before},
      {"first launch done", [](engine::Engine& e) { Profile::FirstLaunchDone(e); },
       Keys(kStartGold, Record({{"firstLaunch", false}})), Keys(kStartGold, Record({{"firstLaunch", false}}))},
      {"save imported",
       [](engine::Engine& e) {
         // The expected record is not built with Record(), so the import must be stored with just
         // its two members and no defaults filled in.
         engine::PreferenceValues values;
         values.Set(kGoldenCoinsAmountKey, 5);
         values.Set(kSavedDataKey, std::string(R"({"weapons":["Katana_Epic_1"],"musicIsActive":false})"));
         EXPECT_TRUE(Profile::ReplaceSaved(e, values));
       },
       imported, imported},
      {"gold replaced", [](engine::Engine& e) { Profile::ReplaceGold(e, 777); }, Keys(777), Keys(777)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner block ends this world before the one for the disk run is built.
      GameWorld world;
      engine::Engine& e = world.engine();
      StoredProfile(e);
      c.operation(e);
      const engine::PreferencesStore& store = engine::Preferences::Of(e);
      EXPECT_EQ(KeysOf(store), c.inMemory);
      EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, store.GetInt(kGoldenCoinsAmountKey, 0)) << "the field is the key";
      // Comparing the serialised text covers every stored member at once and compares the equipped
      // weapon by name.
      EXPECT_EQ(engine::ToJson(SaveSystem::saveData), engine::ToJson(StoredRecord(e)))
          << "the shared record is the stored one";
    }
    const engine::testing::TempDir dir;
    GameWorld world;
    world.log().SetEchoToStderr(false);
    ASSERT_TRUE(engine::testing::KilledRightAfter([&] {
      engine::Engine& e = world.engine();
      // Must come before StoredProfile, which writes to whichever store is installed; otherwise
      // nothing would land in `dir`.
      engine::Preferences::Install(e, std::make_unique<engine::FilePreferencesStore>(dir.path()));
      StoredProfile(e);
      c.operation(e);
      return true;
    }));
    // Parsing without exceptions turns a missing or half-written file into a value that is not an
    // object, which the next line reports.
    const json file = json::parse(engine::testing::ReadFile(dir / engine::FilePreferencesStore::kFileName), nullptr, false);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(KeysOf(file), c.onDisk);
  }
}

TEST_F(ProfileTest, AGoldLabelsReadingStoresTheTotalAsItReadsIt) {
  const struct {
    std::optional<int> stored;
    int read;
  } cases[] = {{std::nullopt, 0}, {-40, 0}, {0, 0}, {250, 250}};
  for (const auto& c : cases) {
    GameWorld world;
    engine::PreferencesStore& store = engine::Preferences::Of(world.engine());
    if (c.stored) store.SetInt(kGoldenCoinsAmountKey, *c.stored);
    // No case expects 9, so a reading that left the old total in place would fail.
    GoldenCoinsCounter::goldenCoinsAmount = 9;
    Profile::ReadStoredGold(world.engine());
    EXPECT_EQ(Profile::Gold(), c.read);
    // The fallback of -1 tells a key written as 0 from a key that was never written.
    EXPECT_EQ(store.GetInt(kGoldenCoinsAmountKey, -1), c.read);
  }
}

// Writes through one name and reads through the other, in both directions, to show that they share
// one value: 12 set on the counter becomes 13 after the profile earns a coin.
TEST_F(ProfileTest, TheClassWideNamesAreTheProfilesValues) {
  GameWorld world;
  GoldenCoinsCounter::goldenCoinsAmount = 12;
  EXPECT_EQ(Profile::Gold(), 12);
  Profile::EarnGold(world.engine(), 1);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 13);
  Profile::SetSignedIn(true);
  EXPECT_TRUE(LaunchManager::isOnline);
  LaunchManager::isOnline = false;
  EXPECT_FALSE(Profile::SignedIn());
  Profile::Reset();
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
}

}  // namespace
