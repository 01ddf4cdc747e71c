// Screenshots of the arenas as played, at 1280 x 720 under a private display: each arena in a
// fight, each enemy kind up close, a sheet of the fighter holding a weapon of every type and
// rarity, the pause menu and the game-over screen in English and Russian. Saved to
// STEELWAVE_SCREENSHOT_DIR (or a fresh temporary folder) to be looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/output_folder.h"
#include "support/virtual_display.h"
#include "combat/camera_lock.h"
#include "combat/player.h"
#include "content/game/camera_follow.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/paint/png_writer.h"
#include "engine/render/camera.h"
#include "game_test_world.h"
#include "window_fixture.h"
#include "match/game_master.h"
#include "match/pause_menu.h"

using gametest::GameTestWorld;

namespace {

std::string ShotPath(const std::string& name) { return testsupport::OutputPath(name + ".png"); }

class ArenaLookTest : public gametest::WindowedGameTest {
 protected:
  // Stops the rig following the fighter and frames the world point at the middle of the view.
  void Frame(glm::vec2 centre, float halfHeight) {
    engine::Camera* camera = engine::Camera::main(w->engine());
    engine::Transform* rig = camera->transform()->parent();
    rig->gameObject()->GetComponent<CameraLock>()->enabled(false);
    rig->gameObject()->GetComponent<content::game::CameraFollow>()->enabled(false);
    rig->position({centre.x, centre.y, rig->position().z});
    camera->orthographicSize(halfHeight);
  }

  glm::vec3 FighterAt() { return w->Fighter()->transform()->position(); }
};

TEST_F(ArenaLookTest, FightsEnemiesWeaponsAndScreens) {
  // Each arena in a fight: three enemies close, the fighter mid-swing of a side cut.
  const char* weapons[] = {"LightSword", "Katana", "HeavySword"};
  int arena = 0;
  for (ArenaKind kind : kArenaKinds) {
    w->StoreEquipped(w->Weapon(weapons[arena++]));
    w->OpenArena(kind, true);
    Frames(2);
    w->PlaceEnemy(TypeOfEnemy::lightSwordsman, 1.3f);
    w->PlaceEnemy(TypeOfEnemy::heavySwordsman, -1.5f);
    w->PlaceEnemy(TypeOfEnemy::daggersEnemy, 2.6f);
    Frames(40);
    w->QueueSwipe("LeftOrRight");
    engine::Animator* animator = w->FighterAnimator();
    for (int i = 0; i < 40 && !(animator->GetCurrentStateInfo(0).IsTag("Attack") &&
                                animator->GetCurrentStateInfo(0).normalizedTime > 0.4f);
         ++i)
      Frames(1);
    const engine::Image shot = Shoot(std::string("fight_") + ArenaSceneName(kind));
    EXPECT_EQ(shot.Width(), 1280);
  }

  // Each enemy kind up close beside the fighter.
  const char* kinds[] = {"light_swordsman", "heavy_swordsman", "daggers_enemy"};
  w->StoreEquipped(w->Weapon("LightSword"));
  for (int kind = 0; kind < 3; ++kind) {
    w->OpenArena(ArenaKind::Forest, true);
    Frames(2);
    w->Fighter()->GetComponent<CharacterManager>()->invulnerableTime = 100.0f;
    w->PlaceEnemy(TypeOfEnemy(kind), 1.4f);
    Frames(30);
    Frame(glm::vec2(FighterAt()) + glm::vec2(0.7f, 1.0f), 1.6f);
    Frames(2);
    Shoot(std::string("enemy_") + kinds[kind]);
  }

  // The fighter holding the first weapon of each type and rarity: a 4 x 4 sheet, a type a row.
  constexpr int kCell = 400;
  engine::Image sheet(4 * kCell, 4 * kCell, engine::Color{0.1f, 0.1f, 0.1f, 1.0f});
  for (int type = 0; type < 4; ++type)
    for (int rarity = 0; rarity < 4; ++rarity) {
      const content::data::WeaponDef* def = nullptr;
      for (const content::data::WeaponDef& d : w->content->tables.weapons.weapons)
        if (int(d.typeOfWeapon) == type && int(d.rarity) == rarity) {
          def = &d;
          break;
        }
      ASSERT_NE(def, nullptr);
      w->StoreEquipped(w->content->weapons.Find(def->objectName));
      w->OpenArena(ArenaKind::Castle, true);
      Frames(20);
      Frame(glm::vec2(FighterAt()) + glm::vec2(0.25f, 0.95f), 1.8f);
      Frames(1);
      const engine::Image shot = Shoot("weapon_" + def->objectName);
      ASSERT_EQ(shot.Width(), 1280);
      engine::Image cell(kCell, kCell);
      for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) cell.Set(x, y, shot.At(640 - kCell / 2 + x, 360 - kCell / 2 + y));
      sheet.CopyFrom(cell, rarity * kCell, type * kCell);
    }
  EXPECT_TRUE(engine::WritePng(sheet, ShotPath("weapons_in_hand")));

  // The pause menu and the game-over screen, in English.
  w->StoreEquipped(w->Weapon("Katana"));
  w->OpenArena(ArenaKind::Cave, true);
  Frames(20);
  auto* pause = w->engine().FindObjectOfType<PauseMenu>();
  ASSERT_NE(pause, nullptr);
  pause->Pause();
  Frames(2);
  Shoot("pause_menu_en");
  pause->Resume();
  Frames(2);
  GameMaster::gm->GameOver();
  Frames(3);
  Shoot("game_over_en");

  // In Russian: with no language chosen, and with "ru_RU".
  for (const char* language : {"", "ru_RU"}) {
    engine::PreferencesStore& prefs = engine::Preferences::Of(w->engine());
    if (*language)
      prefs.SetString(kLanguageKey, language);
    else
      prefs.DeleteKey(kLanguageKey);
    w->OpenArena(ArenaKind::Cave, true);
    Frames(20);
    GameMaster::gm->GameOver();
    Frames(3);
    Shoot(std::string("game_over_ru") + (*language ? "_ru_RU" : "_default"));
  }
  for (const engine::LogLine& line : w->world.log().Captured())
    if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
}

}  // namespace
