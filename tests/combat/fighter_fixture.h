#pragma once
// The fighter as an arena holds it, for the combat and armory tests: root tagged "Character"
// (body, collider, CharacterManager, JumpCorrection, Player, Swipe), the animated "Body" with a
// small controller and AnimationEventsHandler, the hands (Equip in "r_palm", "l_palm"), the hit
// box anchor "AttackPos"; the match master's object "GM" (StyleScore, CameraShake), a camera rig
// and a SaveSystem. Weapons are templates built by the test; enemies are copies of a template on
// layer 9 whose own behaviours are switched off so they stand still. Frames last 0.02 s, one
// physics step each.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "armory/equip.h"
#include "armory/player_armory_manager.h"
#include "armory/weapon_properties.h"
#include "combat/animation_events_handler.h"
#include "combat/attack_system.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/jump_correction.h"
#include "combat/player.h"
#include "combat/swipe.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/backends/headless/test_world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "match/style_score.h"
#include "persistence/save_system.h"
#include "swipe_script.h"
#include "vocabulary/layers.h"
#include "support/game_world.h"

namespace fightertest {

inline constexpr float kFrame = 0.02f;
inline constexpr float kAttackClipSeconds = 0.3f;
inline constexpr float kHitFrameSeconds = 0.1f;

// One combo step of a test table.
inline AttackCharacteristics Step(AttackCharacteristics::AttackSwipe swipe, std::string trigger, int comboIndex,
                                  int attackIndex, bool finalAttack, float window = 0.5f, float lockout = 0.1f) {
  AttackCharacteristics step;
  step.nameOfTheCombo = trigger;
  step.attackSwipe = swipe;
  step.animTriger = std::move(trigger);
  step.comboMaxTime = window;
  step.durationOfTheAttack = lockout;
  step.damage = 10;
  step.knockBackForce = 100.0f;
  step.finalAttack = finalAttack;
  step.comboIndex = comboIndex;
  step.attackIndex = attackIndex;
  return step;
}

// The fighter's controller: "DefaultState" until a weapon-type trigger, "Idle", "Block" while
// BlockState is 1, "Dash" on "Dashing", and one "Attack"-tagged state per attack trigger whose
// clip lands its blow (ApplyDamage) at kHitFrameSeconds.
inline std::shared_ptr<const engine::AnimatorController> FighterController(const std::vector<std::string>& attacks) {
  using engine::AnimatorCondition;
  auto c = std::make_shared<engine::AnimatorController>("Fighter");
  const char* weaponTypes[] = {"LightSword", "HeavySword", "Katana", "Daggers"};
  for (const char* t : weaponTypes) c->AddTrigger(t);
  for (const char* t : {"BreakCombo", "Dashing", "Parry", "Evasion", "BlockStateHurting"}) c->AddTrigger(t);
  c->AddInt("RunningState");
  c->AddInt("BlockState");
  for (const std::string& a : attacks) c->AddTrigger(a);

  auto timed = [](const std::string& name) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    clip->length(kAttackClipSeconds);
    return clip;
  };
  c->AddState(0, {"DefaultState"});
  c->AddState(0, {"Idle", "Idle"});
  c->AddState(0, {"Block", "Block"});
  c->AddState(0, {"Dash", "Dash", timed("Dash")});
  for (const std::string& a : attacks) {
    auto clip = timed(a);
    clip->Event(kHitFrameSeconds, "ApplyDamage");
    c->AddState(0, {a, "Attack", clip});
  }
  for (const char* t : weaponTypes) c->AddTransition(0, "DefaultState", {"Idle", {AnimatorCondition::Trigger(t)}});
  c->AddTransition(0, "Idle", {"Dash", {AnimatorCondition::Trigger("Dashing")}});
  c->AddTransition(0, "Dash", {"Idle", {}, 1.0f});
  c->AddTransition(0, "Idle", {"Block", {AnimatorCondition::Equals("BlockState", 1)}});
  c->AddTransition(0, "Block", {"Idle", {AnimatorCondition::Equals("BlockState", 0)}});
  for (const std::string& a : attacks) {
    engine::AnimatorTransition start{a, {AnimatorCondition::Trigger(a)}};
    start.canTransitionToSelf = true;
    c->AddAnyStateTransition(0, start);
    c->AddTransition(0, a, {"Idle", {}, 1.0f});
  }
  return c;
}

class FighterFixture : public ::testing::Test {
 protected:
  using Swipe_ = AttackCharacteristics::AttackSwipe;
  using TypeOfWeapon = WeaponProperties::TypeOfWeapon;

  void SetUp() override {
    world.runner().frameTime(kFrame);
    script = std::make_unique<SwipeScript>(world.engine());
    world.runner().OnBeforeFrame([this](auto) { script->Feed(); });
    engine::PhysicsWorld::Of(world.engine()).gravity({0.0f, 0.0f});
  }

  // A weapon template with its description and combat controller.
  engine::GameObject* MakeWeapon(const std::string& name, TypeOfWeapon type,
                                 std::vector<AttackCharacteristics> table = {}, float speed = 4.0f) {
    engine::GameObject* weapon = world.engine().CreateTemplate(name);
    auto* properties = weapon->AddComponent<WeaponProperties>();
    properties->typeOfWeapon = type;
    properties->speed = speed;
    properties->nameOfWeapon = name;
    properties->equipPosition = {0.1f, 0.2f, 0.0f};
    properties->equipRotation = {0.0f, 0.0f, 30.0f};
    weapon->AddComponent<engine::SpriteRenderer>();
    auto* attack = weapon->AddComponent<AttackSystem>();
    if (!table.empty()) attack->allCombos = std::move(table);
    attack->attackRangeX = 2.0f;
    attack->attackRangeY = 2.0f;
    attack->whatIsEnemies = engine::LayerBit(vocabulary::layers::kEnemy);
    return weapon;
  }

  // The enemy template: health to spare, a body that floats, a 1 x 2 collider.
  engine::GameObject* EnemyTemplate() {
    if (enemyTemplate) return enemyTemplate;
    enemyTemplate = world.engine().CreateTemplate("Enemy");
    enemyTemplate->layer(vocabulary::layers::kEnemy);
    enemyTemplate->tag("Enemy");
    auto* body = enemyTemplate->AddComponent<engine::Rigidbody2D>();
    body->gravityScale(0.0f);
    body->freezeRotation(true);
    enemyTemplate->AddComponent<engine::BoxCollider2D>()->size({1.0f, 2.0f});
    enemyTemplate->AddComponent<Enemy>()->stats.maxHealth = 1000;
    enemyTemplate->AddComponent<EnemyAI>();
    return enemyTemplate;
  }
  Enemy* AddEnemy(float x, bool facingLeft = true, bool canParry = false) {
    engine::GameObject* copy = world.engine().Instantiate(EnemyTemplate(), {x, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    auto* enemy = copy->GetComponent<Enemy>();
    auto* ai = copy->GetComponent<EnemyAI>();
    enemy->enabled(false);
    ai->enabled(false);
    ai->facingLeft = facingLeft;
    enemy->canParry = canParry;
    return enemy;
  }
  // Something else on the enemies' layer: a collider without Enemy or EnemyAI.
  void AddStrayCollider(float x) {
    engine::GameObject* stray = world.engine().CreateObject("Debris");
    stray->layer(vocabulary::layers::kEnemy);
    stray->transform()->position({x, 0.0f, 0.0f});
    stray->AddComponent<engine::BoxCollider2D>()->size({0.5f, 0.5f});
  }

  // Builds the arena around the fighter holding `weapon`, and runs the first frame.
  void BuildArena(engine::GameObject* weapon, const std::vector<std::string>& attacks = {"Slash1", "Slash2", "Slash3"},
                  float dashCooldown = 0.5f) {
    world.Build([&](engine::Engine& e) {
      e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
      gm = e.CreateObject("GM");
      gm->tag("GM");
      styleScore = gm->AddComponent<StyleScore>();
      shake = gm->AddComponent<CameraShake>();
      cameraRig = e.CreateObject("CameraRig");
      cameraRig->transform()->position({0.0f, 2.0f, -10.0f});
      camera = e.CreateObject("Main Camera", cameraRig->transform());
      camera->tag(engine::Camera::kMainCameraTag);
      camera->AddComponent<engine::Camera>();

      fighter = e.CreateObject("Fighter");
      fighter->tag("Character");
      fighter->layer(8);
      rb = fighter->AddComponent<engine::Rigidbody2D>();
      rb->freezeRotation(true);
      fighter->AddComponent<engine::BoxCollider2D>()->size({1.0f, 2.0f});
      characterManager = fighter->AddComponent<CharacterManager>();
      characterManager->dashCooldown = dashCooldown;
      jump = fighter->AddComponent<JumpCorrection>();
      jump->characterManager = characterManager;
      jump->fallMultiplier = 2.5f;
      jump->riseMultiplier = 0.5f;
      player = fighter->AddComponent<Player>();
      swipe = fighter->AddComponent<Swipe>();

      body = e.CreateObject("Body", fighter->transform());
      anim = body->AddComponent<engine::Animator>(FighterController(attacks));
      events = body->AddComponent<AnimationEventsHandler>();
      leftHand = e.CreateObject("l_palm", body->transform());
      hand = e.CreateObject("r_palm", body->transform());
      hand->transform()->localPosition({0.5f, 0.3f, 0.0f});
      equip = hand->AddComponent<Equip>();
      equip->startWeapon = weapon;
      equip->leftHand = leftHand->transform();
      attackPos = e.CreateObject("AttackPos", fighter->transform());
      attackPos->tag("AttackPos");
      attackPos->transform()->localPosition({1.0f, 0.0f, 0.0f});
    });
    attack = AttackSystem::Instance();
    world.Step();
  }

  // The armory's character as the main menu holds it: PlayerArmoryManager on "ArmoryCharacter",
  // the animated body with both hands, Equip holding `start` and showing `notOwned` when asked
  // for a weapon not bought yet.
  PlayerArmoryManager* AddArmoryCharacter(engine::Engine& e, engine::GameObject* start, engine::GameObject* notOwned) {
    engine::GameObject* character = e.CreateObject("ArmoryCharacter");
    auto* manager = character->AddComponent<PlayerArmoryManager>();
    body = e.CreateObject("Body", character->transform());
    anim = body->AddComponent<engine::Animator>(FighterController({"Slash1"}));
    leftHand = e.CreateObject("l_palm", body->transform());
    hand = e.CreateObject("r_palm", body->transform());
    equip = hand->AddComponent<Equip>();
    equip->startWeapon = start;
    equip->leftHand = leftHand->transform();
    equip->errorMessageUI = notOwned;
    return manager;
  }

  void QueueSwipe(glm::vec2 direction) { script->Queue(direction); }
  void SwipeUp() { QueueSwipe({0.0f, 1.0f}); }
  void SwipeDown() { QueueSwipe({0.0f, -1.0f}); }
  void SwipeRight() { QueueSwipe({1.0f, 0.0f}); }
  void SwipeLeft() { QueueSwipe({-1.0f, 0.0f}); }

  std::string State() const { return std::string(anim->GetCurrentStateInfo(0).name); }

  GameWorld world;
  std::unique_ptr<SwipeScript> script;
  engine::GameObject* enemyTemplate = nullptr;
  engine::GameObject* gm = nullptr;
  StyleScore* styleScore = nullptr;
  CameraShake* shake = nullptr;
  engine::GameObject* cameraRig = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* fighter = nullptr;
  engine::Rigidbody2D* rb = nullptr;
  CharacterManager* characterManager = nullptr;
  JumpCorrection* jump = nullptr;
  Player* player = nullptr;
  Swipe* swipe = nullptr;
  engine::GameObject* body = nullptr;
  engine::Animator* anim = nullptr;
  AnimationEventsHandler* events = nullptr;
  engine::GameObject* leftHand = nullptr;
  engine::GameObject* hand = nullptr;
  Equip* equip = nullptr;
  engine::GameObject* attackPos = nullptr;
  AttackSystem* attack = nullptr;
};

}  // namespace fightertest
