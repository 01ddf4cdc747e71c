#pragma once
// The saved record: bought weapons, the equipped weapon and the player's switches. Kept as JSON
// text under the preference key "SavedData"; the gold total and the language have keys of their
// own, listed here so every part of the game uses the same names.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/store/record_json.h"

inline constexpr const char* kSavedDataKey = "SavedData";
inline constexpr const char* kGoldenCoinsAmountKey = "GoldenCoinsAmount";
inline constexpr const char* kLanguageKey = "Language";

namespace engine {
class PreferencesStore;
}

// The gold total as stored under "GoldenCoinsAmount": 0 when absent, and never negative.
int StoredGoldenCoinsAmount(const engine::PreferencesStore& store);

struct Save {
  std::vector<std::string> weapons;
  // Written as the weapon template's name and found again among the weapon templates on
  // reading; a name that no template has reads as none.
  engine::Ref<engine::GameObject> equippedWeapon;
  bool firstLaunch = true;
  bool bloodIsActivce = true;
  bool musicIsActive = true;
  bool soundsIsActive = true;
  bool visualEffectsIsActive = true;
  // Off by default: with it on, the camera does not shake, the damage overlay and hit flashes are
  // not shown, and hit effects are lighter.
  bool reduceMotion = false;
  // On by default: taking a hit, a kill and a heavy blow buzz the device where it can vibrate.
  bool vibrationIsActive = true;
  // The highest kill score of a finished match; 0 before the first. A record written before it
  // existed reads as 0.
  int bestScore = 0;

  template <class V>
  void Fields(V& v) {
    v("weapons", weapons);
    v("equippedWeapon", equippedWeapon);
    v("firstLaunch", firstLaunch);
    v("bloodIsActivce", bloodIsActivce);
    v("musicIsActive", musicIsActive);
    v("soundsIsActive", soundsIsActive);
    v("visualEffectsIsActive", visualEffectsIsActive);
    v("reduceMotion", reduceMotion);
    v("vibrationIsActive", vibrationIsActive);
    v("bestScore", bestScore);
  }
};

// Finds a weapon template by name while a record is read (see SaveSystem).
using WeaponTemplateResolver = std::function<engine::GameObject*(const std::string&)>;

class WeaponResolverScope {
 public:
  explicit WeaponResolverScope(const WeaponTemplateResolver& resolver);
  ~WeaponResolverScope();
  WeaponResolverScope(const WeaponResolverScope&) = delete;
  WeaponResolverScope& operator=(const WeaponResolverScope&) = delete;
  static const WeaponTemplateResolver* Active();

 private:
  const WeaponTemplateResolver* previous_;
};

template <>
struct engine::JsonValue<engine::Ref<engine::GameObject>> {
  static void Write(OrderedJson& out, const engine::Ref<engine::GameObject>& value) {
    if (value)
      out = value->name();
    else
      out = nullptr;
  }
  static bool Read(const OrderedJson& in, engine::Ref<engine::GameObject>& value) {
    if (in.is_null()) {
      value = nullptr;
      return true;
    }
    if (!in.is_string()) return false;
    const WeaponTemplateResolver* resolver = WeaponResolverScope::Active();
    value = resolver ? (*resolver)(in.get<std::string>()) : nullptr;
    return true;
  }
};
