/*
 * Gives the enemy and match tests a common base class that builds a playable scene without any
 * assets. A test calls BuildArena, makes its enemy templates in the callback with EnemyTemplate,
 * and then puts copies into the scene with Spawn, which returns pointers to the parts worth
 * checking. From there the test steps the world: the enemy's code sets triggers, the small
 * animator controller changes state, and StateProbe notes when attacks begin. The fixture's
 * pointers refer to the arena built last, so a test that builds again must spawn its enemies
 * again.
 */
#pragma once
// A small arena for the enemy and match tests: a save system, the match master's object (match
// master, style score, sound relay, camera shake, wave spawner when asked), the kill score label,
// the pause menu, a sound registry, the fighter tagged "Character" on layer 8, and enemy
// templates built like the real ones (root on layer 9 tagged "Enemy", animated body child).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "audio/gameplay_sound_events_handler.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_animation_events_handler.h"
#include "enemies/golden_coins_counter.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/backends/headless/test_world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/text.h"
#include "frontend/launch_manager.h"
#include "match/game_master.h"
#include "match/pause_menu.h"
#include "match/score.h"
#include "match/style_score.h"
#include "persistence/save_system.h"
#include "vocabulary/layers.h"
#include "support/game_world.h"

namespace arena {

// The attack clip strikes this long after it starts.
inline constexpr float kHitFrame = 0.1f;

// Records the frames in which the body's animator entered a state.
class StateProbe : public engine::Behaviour {
  ENGINE_COMPONENT(StateProbe)

 public:
  // Set on the template; a copy's probe has to watch the copy's own animator.
  engine::Ref<engine::Animator> animator;
  // Engine times in seconds, one for each entry into Attack, from which a test can work out the
  // gap between attacks.
  std::vector<double> attackStarts;
  std::string last;

  // Runs late in the frame, after the regular updates, and reads the state of layer 0.
  void LateUpdate() override {
    if (!animator) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
    // Compares with the state of the frame before, so a state held for many frames counts once:
    // Idle, Attack, Attack, Idle, Attack gives two entries. An Attack restarted from Attack is not
    // noted, as the name stays the same.
    if (info.name != last && info.name == "Attack") attackStarts.push_back(time().time());
    last = info.name;
  }
};

// Idle, Running, Attack (its hit frame calls ApplyDamage), Hurt (back to Idle after 0.3 s).
inline std::shared_ptr<engine::AnimatorController> EnemyController() {
  auto c = std::make_shared<engine::AnimatorController>("Enemy");
  // The triggers cover the four states as well as the names of the enemy kinds; the flags below
  // belong to the kinds alone and drive no transition here.
  for (const char* trigger : {"Idle", "Running", "Attack", "Hurt", "LightSwordsman", "HeavySwordsman", "DaggersEnemy"})
    c->AddTrigger(trigger);
  for (const char* flag : {"LightSwordAnimations", "HeavySwordAnimations", "DaggersEnemyAnimations"}) c->AddBool(flag);
  auto attack = std::make_shared<engine::AnimationClip>("attack", false);
  attack->length(0.3f);
  // The strike comes 0.1 s into a clip of 0.3 s, so an enemy hurt before then leaves the state
  // without having struck.
  attack->Event(kHitFrame, "ApplyDamage");
  auto hurt = std::make_shared<engine::AnimationClip>("hurt", false);
  hurt->length(0.3f);
  c->AddState(0, {"Idle", "Idle", nullptr});
  c->AddState(0, {"Running", "Running", nullptr});
  c->AddState(0, {"Attack", "Attack", attack});
  c->AddState(0, {"Hurt", "Hurt", hurt});
  // Each state can be reached from any other by the trigger of the same name, so Hurt can cut an
  // Attack short.
  for (const char* name : {"Attack", "Hurt", "Idle", "Running"}) {
    engine::AnimatorTransition t;
    t.to = name;
    t.conditions = {engine::AnimatorCondition::Trigger(name)};
    // Lets a second trigger restart a state that is already playing, such as a new Attack while
    // the last one is still current.
    t.canTransitionToSelf = true;
    c->AddAnyStateTransition(0, t);
  }
  engine::AnimatorTransition back;
  back.to = "Idle";
  // Exit time is a share of the clip, so 1.0 means its full 0.3 s.
  back.exitTime = 1.0f;
  // Hurt is the one state that ends by itself. Attack stays current after its clip until a trigger
  // moves it on.
  c->AddTransition(0, "Hurt", back);
  return c;
}

// Plain pointers into one spawned enemy. They own nothing and are good only as long as that enemy
// exists.
struct EnemyParts {
  engine::GameObject* root = nullptr;
  Enemy* enemy = nullptr;
  EnemyAI* ai = nullptr;
  engine::Animator* animator = nullptr;
  StateProbe* probe = nullptr;
};

// Enemy and EnemyAI sit on the root, the animator and the probe on the body child, hence the two
// ways of looking. A part that the object lacks stays null.
inline EnemyParts PartsOf(engine::GameObject* root) {
  EnemyParts p;
  p.root = root;
  p.enemy = root->GetComponent<Enemy>();
  p.ai = root->GetComponent<EnemyAI>();
  p.animator = root->GetComponentInChildren<engine::Animator>(true);
  p.probe = root->GetComponentInChildren<StateProbe>(true);
  return p;
}

// Holds the world and the pointers to the arena's objects; tests derive from it and add templates
// of their own.
class ArenaTest : public ::testing::Test {
 protected:
  // An effect template: a plain object counted by its name.
  engine::GameObject* Effect(engine::Engine& e, const std::string& name) { return e.CreateTemplate(name); }

  // An enemy template of a kind; speed 0 keeps it where it is put.
  engine::GameObject* EnemyTemplate(engine::Engine& e, const std::string& name, int speed = 0) {
    engine::GameObject* root = e.CreateTemplate(name);
    root->tag("Enemy");
    root->layer(vocabulary::layers::kEnemy);
    auto* enemy = root->AddComponent<Enemy>();
    // The top of the speed range is excluded when a speed is drawn, but equal ends give exactly
    // that speed.
    enemy->stats.minSpeed = speed;
    enemy->stats.maxSpeed = speed;
    enemy->damage = 10;
    enemy->AttackCooldownTime = 0.5f;
    enemy->attackRangeX = 1.5f;
    enemy->attackRangeY = 2.0f;
    // The enemy's strike looks for targets on the fighter's layer alone, so BuildFighter must put
    // the fighter there.
    enemy->whatIsPlayer = engine::LayerBit(vocabulary::layers::kFighter);
    root->AddComponent<EnemyAI>();
    engine::GameObject* body = e.CreateObject("Body", root->transform());
    body->AddComponent<engine::Animator>(EnemyController());
    body->AddComponent<EnemyAnimationEventsHandler>();
    auto* probe = body->AddComponent<StateProbe>();
    // Needs the animator added above; the probe does nothing while this is empty.
    probe->animator = body->GetComponent<engine::Animator>();
    engine::GameObject* attackPos = e.CreateObject("AttackPos", root->transform());
    // A local offset, so it turns with the root: an enemy at x = 8 with scale -1 strikes around
    // 7.2.
    attackPos->transform()->localPosition({0.8f, 0.0f, 0.0f});
    enemy->attackPos = attackPos->transform();
    enemy->damageBloodParticlesPosition = root->transform();
    return root;
  }

  // Cases of a table build the arena again in the same world; the log starts afresh.
  void BuildArena(const std::function<void(engine::Engine&)>& extra = {}, bool withFighter = true) {
    // Cleared before the build, so that messages logged during it still count for the test.
    world.log().ClearCapture();
    world.Build([&](engine::Engine& e) {
      e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
      engine::GameObject* audio = e.CreateObject("AudioManager");
      audio->tag("AudioManager");
      audio->AddComponent<AudioManager>();
      gmObject = e.CreateObject("GM");
      gmObject->tag("GM");
      master = gmObject->AddComponent<GameMaster>();
      style = gmObject->AddComponent<StyleScore>();
      gmObject->AddComponent<GameplaySoundEventsHandler>();
      gmObject->AddComponent<CameraShake>();
      engine::GameObject* scoreObject = e.CreateObject("Score");
      score = scoreObject->AddComponent<Score>();
      score->scoreText = scoreObject->AddComponent<engine::ui::Text>();
      engine::GameObject* pause = e.CreateObject("PauseMenu");
      pauseMenu = pause->AddComponent<PauseMenu>();
      pauseScreen = e.CreateObject("PauseScreen", pause->transform());
      // The pause screen starts hidden, as in a match that is running.
      pauseScreen->SetActive(false);
      pauseMenu->pauseMenuUI = pauseScreen;
      // The enemy tests work out their expected positions from a fighter at x = 5.
      if (withFighter) BuildFighter(e, {5.0f, 0.0f});
      // Runs last, so the callback can already use master, score and the fighter. Without a
      // fighter those pointers keep their earlier values, null in a first build.
      if (extra) extra(e);
    });
  }

  // Can also be called after the build, to let a fighter arrive in a running scene.
  void BuildFighter(engine::Engine& e, glm::vec2 at) {
    fighter = e.CreateObject("Fighter");
    fighter->tag("Character");
    fighter->layer(vocabulary::layers::kFighter);
    fighter->transform()->position({at.x, at.y, 0.0f});
    body = fighter->AddComponent<engine::Rigidbody2D>();
    // There is no floor, so without this the fighter would fall out of reach.
    body->gravityScale(0.0f);
    fighter->AddComponent<engine::BoxCollider2D>()->size({0.6f, 1.8f});
    character = fighter->AddComponent<CharacterManager>();
    player = fighter->AddComponent<Player>();
  }

  EnemyParts Spawn(engine::GameObject* enemyTemplate, glm::vec2 at) {
    return PartsOf(world.engine().Instantiate(enemyTemplate, {at.x, at.y, 0.0f}, glm::quat()));
  }

  // Also puts y and z back to 0.
  void PlaceFighter(float x) { fighter->transform()->position({x, 0.0f, 0.0f}); }

  int CountNamed(const std::string& name) {
    int n = 0;
    // Objects already marked for destruction are left out, though they may still be in the list
    // until they are removed.
    for (const auto& o : world.engine().activeScene().objects())
      if (o->name() == name && !o->destroyRequested()) ++n;
    return n;
  }

  GameWorld world;
  // Filled by BuildArena and not owned; the scene owns the objects.
  engine::GameObject* gmObject = nullptr;
  GameMaster* master = nullptr;
  StyleScore* style = nullptr;
  Score* score = nullptr;
  PauseMenu* pauseMenu = nullptr;
  engine::GameObject* pauseScreen = nullptr;
  engine::GameObject* fighter = nullptr;
  engine::Rigidbody2D* body = nullptr;
  CharacterManager* character = nullptr;
  Player* player = nullptr;
};

}  // namespace arena
