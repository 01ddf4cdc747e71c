#pragma once
// An engine set up as the game runs it (through the game's own assembly: its systems, every
// template, every scene registered)
// for the arena content tests: picks weapons by type, stores the equipped weapon where the
// fighter's hand reads it, opens an arena with its waves held back, and places enemies.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "armory/weapon_properties.h"
#include "assembly/start_game.h"
#include "combat/attack_system.h"
#include "combat/character_manager.h"
#include "content/arenas/arena_scenery.h"
#include "content/fighters/player_controller.h"
#include "content/game/game_content.h"
#include "enemies/enemy.h"
#include "enemies/wave_spawner.h"
#include "engine/animation/animator.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/render_system.h"
#include "engine/store/preferences.h"
#include "persistence/save.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace gametest {

class GameTestWorld {
 public:
  // beforeContent runs once the render system exists and before the templates are painted (a
  // test opens its window there).
  explicit GameTestWorld(const std::function<void(engine::Engine&)>& beforeContent = {}) : world(11) {
    engine::Engine& e = world.engine();
    engine::Platform platform =
        engine::HeadlessPlatform(std::string(STEELWAVE_SOURCE_DIR) + "/assets", engine::Screen{1280, 720});
    if (beforeContent)
      platform.openWindow = [&beforeContent](engine::Engine& engine) {
        beforeContent(engine);
        return true;
      };
    const assembly::StartedGame started = assembly::StartGame(e, std::move(platform));
    content = started.content;
    EXPECT_TRUE(content) << started.error;
    script = std::make_unique<engine::ScriptedInput>(engine::Input::Of(e));
    world.runner().OnBeforeFrame([this](auto) { script->Feed(); });
  }

  engine::Engine& engine() { return world.engine(); }

  // The index-th weapon template of a type, in the table's order; null when there is none.
  engine::GameObject* Weapon(const std::string& type, int index = 0) const {
    int seen = 0;
    for (const engine::Ref<engine::GameObject>& weapon : content->weapons.all) {
      const WeaponProperties* p = weapon ? weapon->GetComponent<WeaponProperties>() : nullptr;
      if (p && TypeName(p->typeOfWeapon) == type && seen++ == index) return weapon.get();
    }
    return nullptr;
  }

  static std::string TypeName(WeaponProperties::TypeOfWeapon type) {
    return vocabulary::WeaponTypeName(type);
  }

  // The saved record names this weapon as equipped, as the armory leaves it.
  void StoreEquipped(engine::GameObject* weapon) {
    SaveSystem::saveData = Save{};
    SaveSystem::saveData.equippedWeapon = weapon;
    engine::Preferences::Of(engine()).SetString(kSavedDataKey, engine::ToJson(SaveSystem::saveData));
  }

  // The start sword equipped and the reduce-motion setting saved, then the arena opened with its
  // waves held back and two frames run.
  void OpenWithMotion(ArenaKind kind, bool reducedMotion) {
    StoreEquipped(Weapon("LightSword"));
    SaveSystem::saveData.reduceMotion = reducedMotion;
    engine::Preferences::Of(engine()).SetString(kSavedDataKey, engine::ToJson(SaveSystem::saveData));
    OpenArena(kind, true);
    world.Step(2);
  }

  // Opens the arena; with holdWaves its spawner never starts, so the test places the enemies.
  void OpenArena(ArenaKind kind, bool holdWaves) {
    ASSERT_TRUE(engine().OpenScene(ArenaSceneName(kind)));
    if (holdWaves)
      if (engine::GameObject* gm = engine().FindWithTag("GM"))
        if (auto* spawner = gm->GetComponent<WaveSpawner>()) spawner->enabled(false);
  }

  engine::GameObject* Fighter() { return engine().FindWithTag("Character"); }
  engine::Animator* FighterAnimator() {
    engine::GameObject* f = Fighter();
    return f ? f->GetComponentInChildren<engine::Animator>() : nullptr;
  }

  // A copy of an enemy kind's template standing dx from the fighter (ground height).
  Enemy* PlaceEnemy(TypeOfEnemy kind, float dx) {
    const glm::vec3 at = Fighter()->transform()->position() + glm::vec3(dx, 0.0f, 0.0f);
    engine::GameObject* copy =
        engine().Instantiate(content->enemies[size_t(kind)], at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy ? copy->GetComponent<Enemy>() : nullptr;
  }

  // A quick drag of the first finger from the middle of the screen.
  void QueueSwipe(const std::string& swipe, bool facingRight = true) {
    const glm::vec2 centre{640.0f, 360.0f};
    glm::vec2 delta{0.0f, 90.0f};
    if (swipe == "Down") delta = {0.0f, -90.0f};
    if (swipe == "LeftOrRight") delta = {facingRight ? 90.0f : -90.0f, 0.0f};
    script->Press(0, centre);
    script->Drag(0, {centre, centre + delta}, 3);
    script->Release(0);
  }

  GameWorld world;
  std::shared_ptr<const content::game::GameContent> content;
  std::unique_ptr<engine::ScriptedInput> script;
};

// The layer-0 state is the attack step (the all-types controller prefixes "<Type>.").
inline bool InState(const engine::Animator* animator, const std::string& state) {
  if (!animator) return false;
  const engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
  return info.name == state || (info.name.size() > state.size() &&
                                info.name.compare(info.name.size() - state.size() - 1, std::string::npos,
                                                  "." + state) == 0);
}

}  // namespace gametest
