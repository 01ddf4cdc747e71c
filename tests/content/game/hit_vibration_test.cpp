// What the player feels: a hit taken, a kill and a heavy blow each buzz the device once, an
// ordinary blow on an enemy does not, and the saved switch turns it all off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "combat/player.h"
#include "content/templates/hit_vibration.h"
#include "engine/services/haptics.h"
#include "game_test_world.h"

using gametest::GameTestWorld;

namespace {

enum class Blow { TakenHit, Kill, OrdinaryBlow, Finisher };

struct Case {
  const char* name;
  const char* weapon;
  Blow blow;
  bool vibrationIsActive;
  engine::VibrationPattern felt;  // empty: nothing
};

// Calls the damage methods directly, so no swipe or attack timing is involved. The enemy gets one
// frame before the blow, and the caller must step the world afterwards.
void Strike(GameTestWorld& w, Blow blow) {
  Enemy* enemy = w.PlaceEnemy(TypeOfEnemy::heavySwordsman, 1.5f);
  w.world.Step(1);
  switch (blow) {
    case Blow::TakenHit:
      w.Fighter()->GetComponent<Player>()->DamagePlayer(10, enemy->gameObject(), false);
      break;
    case Blow::Kill:
      enemy->DamageEnemy(enemy->stats.maxHealth);
      break;
    case Blow::OrdinaryBlow:
      enemy->DamageEnemy(1);
      break;
    case Blow::Finisher:
      // The flag has to be set before the blow: it is all that separates this case from the
      // ordinary one, which deals the same single point.
      AttackSystem::Instance()->currentCombo.finalAttack = true;
      enemy->DamageEnemy(1);
      break;
  }
}

TEST(HitVibrationTest, EachKindOfBlowIsFeltOnceAndTheSwitchTurnsItOff) {
  // The rows work in pairs: the same ordinary blow is silent with the light sword and felt with
  // the heavy one, and the switched-off rows use blows that are felt when the switch is on.
  const std::vector<Case> cases = {
      {"a hit taken", "LightSword", Blow::TakenHit, true, HitVibration::kTakenHit},
      {"a kill", "LightSword", Blow::Kill, true, HitVibration::kKill},
      {"an ordinary blow", "LightSword", Blow::OrdinaryBlow, true, {}},
      {"a combo's finisher", "LightSword", Blow::Finisher, true, HitVibration::kHeavyBlow},
      {"a heavy sword's blow", "HeavySword", Blow::OrdinaryBlow, true, HitVibration::kHeavyBlow},
      {"a hit taken, switched off", "LightSword", Blow::TakenHit, false, {}},
      {"a kill, switched off", "HeavySword", Blow::Kill, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An observing pointer only; the installed motor belongs to the engine. Each row builds a new
    // world and motor, so no buzz is carried over from the row before.
    engine::RecordingVibrationMotor* motor = nullptr;
    GameTestWorld w([&motor](engine::Engine& e) {
      auto recording = std::make_unique<engine::RecordingVibrationMotor>();
      motor = recording.get();
      engine::Haptics::Install(e, std::move(recording));
    });
    ASSERT_TRUE(w.content);
    w.StoreEquipped(w.Weapon(c.weapon));
    // StoreEquipped replaces the whole record with a fresh one, so the switch is set after it and
    // the record written again; set earlier, it would be lost.
    SaveSystem::saveData.vibrationIsActive = c.vibrationIsActive;
    engine::Preferences::Of(w.engine()).SetString(kSavedDataKey, engine::ToJson(SaveSystem::saveData));
    w.OpenArena(ArenaKind::Forest, true);
    w.world.Step(2);
    // Makes sure the fighter holds the intended weapon, otherwise the light and heavy rows could
    // end up testing the same sword.
    ASSERT_EQ(WeaponProperties::Instance()->typeOfWeapon == WeaponProperties::TypeOfWeapon::HeavySword,
              std::string(c.weapon) == "HeavySword");

    Strike(w, c.blow);
    w.world.Step(3);
    if (c.felt.empty()) {
      EXPECT_TRUE(motor->played().empty());
    } else {
      // Three frames have passed since the blow, so a pattern played again on a later frame would
      // make this count 2.
      ASSERT_EQ(motor->played().size(), 1u);
      EXPECT_EQ(motor->played()[0], c.felt);
    }
  }
}

}  // namespace
