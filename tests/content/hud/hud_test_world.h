/*
 * Constructing a world sets up the engine's systems, lets the test prepare the engine, creates the
 * weapon, the arena and the HUD, and runs one frame. A test then posts keys to the input or
 * scripts fingers, steps the world and reads the outcome through the component pointers and the
 * HUD's references. The order of construction matters: the systems and the shipped files come
 * before the test's hook, and the hook comes before any arena object, so a language chosen there
 * is in place when the LanguageManager is created.
 */
#pragma once
// An arena around the HUD for its tests: the match master "GM" (GameMaster, StyleScore,
// CameraShake, a switched-off WaveSpawner the tests drive by hand), a camera, a SaveSystem, a LanguageManager over the shipped language files and a fighter as the arena holds it (body, CharacterManager,
// Player, Swipe, an animated "Body" with the hands and a weapon of the chosen type in the right
// one), then the HUD built over them. The screen is 1280 x 720; frames last 0.02 s.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "armory/equip.h"
#include "armory/weapon_properties.h"
#include "combat/attack_system.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "combat/swipe.h"
#include "content/hud/arena_hud.h"
#include "enemies/wave_spawner.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/backends/headless/test_world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/shipped_files.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "match/game_master.h"
#include "localization/language_manager.h"
#include "match/style_score.h"
#include "persistence/save_system.h"
#include "support/game_world.h"

namespace hudtest {

// Time passes only in steps of this size, so the default dash cooldown of 2 seconds lasts 100
// frames.
inline constexpr float kFrame = 0.02f;
// Given to the UI as its screen size. Half of it, (640, 360), is the centre from which the
// keyboard tests measure swipes.
inline constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// Idle once the weapon-type trigger came, Dash on "Dashing", Block while BlockState is 1.
inline std::shared_ptr<const engine::AnimatorController> FighterController() {
  using engine::AnimatorCondition;
  // The list of type names is used twice, for the triggers and for the transitions out of
  // DefaultState, so a name added to it gets both.
  auto c = std::make_shared<engine::AnimatorController>("Fighter");
  const char* types[] = {"LightSword", "HeavySword", "Katana", "Daggers"};
  for (const char* t : types) c->AddTrigger(t);
  // No transition below tests these triggers or RunningState, so setting them leaves the current
  // state as it is.
  for (const char* t : {"BreakCombo", "Dashing", "Parry", "Evasion", "BlockStateHurting"}) c->AddTrigger(t);
  c->AddInt("RunningState");
  c->AddInt("BlockState");
  c->AddState(0, {"DefaultState"});
  c->AddState(0, {"Idle", "Idle"});
  c->AddState(0, {"Block", "Block"});
  for (const char* t : types) c->AddTransition(0, "DefaultState", {"Idle", {AnimatorCondition::Trigger(t)}});
  // Block can be entered only from Idle: while the machine is still in DefaultState, a BlockState
  // of 1 changes nothing.
  c->AddTransition(0, "Idle", {"Block", {AnimatorCondition::Equals("BlockState", 1)}});
  c->AddTransition(0, "Block", {"Idle", {AnimatorCondition::Equals("BlockState", 0)}});
  return c;
}

// The frame callback captures this object's address, so a world must stay where it was
// constructed. Members are destroyed in reverse order of declaration: the HUD references and the
// script go first, and the world with the engine and its Input goes last.
class HudTestWorld {
 public:
  using TypeOfWeapon = WeaponProperties::TypeOfWeapon;

  // `prepare` runs on the engine before the arena is built (a test opens its window there).
  explicit HudTestWorld(TypeOfWeapon weaponType = TypeOfWeapon::LightSword, float dashCooldown = 2.0f,
                        const std::function<void(engine::Engine&)>& prepare = {}) {
    world.runner().frameTime(kFrame);
    world.engine().AddSystem<engine::RenderSystem>();
    input = world.engine().AddSystem<engine::Input>();
    ui = world.engine().AddSystem<engine::ui::UiSystem>(world.engine());
    ui->screenSize(kScreen);
    world.engine().AddSystem<engine::ui::EventSystem>();
    script = std::make_unique<engine::ScriptedInput>(*input);
    // Scripted touches are fed ahead of the test's own hook in the same frame. The hook is looked
    // up on each frame, so a test may set it after construction or leave it empty.
    world.runner().OnBeforeFrame([this](auto) {
      script->Feed();
      if (beforeFrame) beforeFrame();
    });
    // The arena has no floor, so gravity would pull the fighter's body down during a test.
    engine::PhysicsWorld::Of(world.engine()).gravity({0.0f, 0.0f});
    engine::ShippedFiles::InstallFolder(world.engine(), std::string(STEELWAVE_SOURCE_DIR) + "/assets");
    if (prepare) prepare(world.engine());
    Build(weaponType, dashCooldown);
  }

  // The screen point at the middle of a widget.
  glm::vec2 CentreOf(const engine::Ref<engine::GameObject>& widget) const {
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (180,
    // 120) give (140, 80).
    glm::vec3 corners[4];
    widget->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
  }
  glm::vec2 SizeOnScreen(const engine::Ref<engine::GameObject>& widget) const {
    glm::vec3 corners[4];
    widget->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return glm::vec2(corners[2] - corners[0]);
  }
  // A finger taps a widget: down, held a frame, up.
  void Tap(const engine::Ref<engine::GameObject>& widget, int finger = 0) {
    // These calls only script the finger. The touches reach the input as frames begin, so the tap
    // has no effect until Step runs, and game time moves on by four frames, 0.08 s.
    script->Press(finger, CentreOf(widget));
    script->Hold(finger, 1);
    script->Release(finger);
    world.Step(4);
  }

  GameWorld world;
  engine::Input* input = nullptr;
  engine::ui::UiSystem* ui = nullptr;
  std::unique_ptr<engine::ScriptedInput> script;
  std::function<void()> beforeFrame;

  // Null until Build fills them in. They only point at the arena's objects and must not be deleted
  // or used once the world is gone.
  engine::GameObject* gm = nullptr;
  GameMaster* gameMaster = nullptr;
  StyleScore* styleScore = nullptr;
  WaveSpawner* spawner = nullptr;
  engine::GameObject* fighter = nullptr;
  CharacterManager* characterManager = nullptr;
  Player* player = nullptr;
  Swipe* swipe = nullptr;
  AttackSystem* attack = nullptr;
  hud::ArenaHud hud;

 private:
  void Build(TypeOfWeapon weaponType, float dashCooldown) {
    // A template rather than an object of the arena: Equip receives it below as the start weapon,
    // so its type and speed must be set before the arena is built.
    engine::GameObject* weapon = world.engine().CreateTemplate("Weapon");
    auto* properties = weapon->AddComponent<WeaponProperties>();
    properties->typeOfWeapon = weaponType;
    properties->speed = 4.0f;
    weapon->AddComponent<engine::SpriteRenderer>();
    weapon->AddComponent<AttackSystem>();

    world.Build([&](engine::Engine& e) {
      e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
      e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
      gm = e.CreateObject("GM");
      gm->tag("GM");
      gameMaster = gm->AddComponent<GameMaster>();
      styleScore = gm->AddComponent<StyleScore>();
      gm->AddComponent<CameraShake>();
      spawner = gm->AddComponent<WaveSpawner>();
      spawner->enabled(false);
      engine::GameObject* camera = e.CreateObject("Main Camera");
      camera->tag(engine::Camera::kMainCameraTag);
      camera->transform()->position({0.0f, 0.0f, -10.0f});
      camera->AddComponent<engine::Camera>();

      fighter = e.CreateObject("Fighter");
      fighter->tag("Character");
      fighter->layer(8);
      fighter->AddComponent<engine::Rigidbody2D>()->freezeRotation(true);
      fighter->AddComponent<engine::BoxCollider2D>()->size({1.0f, 2.0f});
      characterManager = fighter->AddComponent<CharacterManager>();
      characterManager->dashCooldown = dashCooldown;
      player = fighter->AddComponent<Player>();
      swipe = fighter->AddComponent<Swipe>();
      engine::GameObject* body = e.CreateObject("Body", fighter->transform());
      body->AddComponent<engine::Animator>(FighterController());
      engine::GameObject* leftHand = e.CreateObject("l_palm", body->transform());
      engine::GameObject* hand = e.CreateObject("r_palm", body->transform());
      auto* equip = hand->AddComponent<Equip>();
      // Both fields are filled in before the first frame runs.
      equip->startWeapon = weapon;
      equip->leftHand = leftHand->transform();
      engine::GameObject* attackPos = e.CreateObject("AttackPos", fighter->transform());
      attackPos->tag("AttackPos");

      // The HUD comes last because it takes pointers to the fighter's components and the match
      // master, which must exist by now.
      hud = hud::BuildArenaHud(e, {characterManager, player, gameMaster, {}});
    });
    // The fighter's weapon comes from the template by way of Equip, so no call above returned its
    // AttackSystem; it is looked up once the arena stands.
    attack = AttackSystem::Instance();
    // One frame runs here so that tests begin with an arena that has already been updated.
    world.Step();
  }
};

}  // namespace hudtest
