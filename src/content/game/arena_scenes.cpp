// The three arenas: the match master's object, the sound registry, a save system, the camera rig
// that follows the fighter, the ground, spawn points just outside the view, the scenery, the
// fighter and the heads-up display with its screens.

#include <string>

#include "audio/audio_manager.h"
#include "audio/gameplay_sound_events_handler.h"
#include "audio/sound.h"
#include "combat/camera_lock.h"
#include "combat/camera_shake.h"
#include "combat/character_manager.h"
#include "combat/player.h"
#include "content/arenas/arena_scenery.h"
#include "content/game/camera_follow.h"
#include "content/game/arena_base.h"
#include "content/game/game_content.h"
#include "content/game/sound_registry.h"
#include "content/hud/arena_hud.h"
#include "enemies/wave_spawner.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "localization/language_manager.h"
#include "match/game_master.h"
#include "match/style_score.h"
#include "persistence/save_system.h"
#include "vocabulary/names.h"

namespace content::game {

namespace {

// The camera rig's height is fixed by CameraLock, so the framing is static: half the view's
// height in world units, chosen so a standing fighter fills a little over a quarter of the screen.
constexpr float kViewHalfHeight = 3.2f;
// The feet stand a quarter of the view above its bottom edge, just above the thumb controls (the
// view's lowest fifth), never behind them; the scenery is lifted to put its ground line there.
constexpr float kGroundFromBottom = 0.25f;
constexpr float kSceneryLift =
    CameraLock::kLockedHeight - kViewHalfHeight * (1.0f - 2.0f * kGroundFromBottom) - kArenaGroundY;
constexpr float kGroundThickness = 4.0f;
constexpr float kGroundWidth = 4000.0f;
// Spawn points stand outside the view on both sides, as far out as a view this many units high
// would reach plus a margin: the walk in sets the waves' pacing, whatever the framing.
constexpr float kSpawnReachHalfHeight = 5.0f;
constexpr float kSpawnMargin = 1.5f;

std::vector<Wave> WavesOf(const GameContent& content, const std::string& scene, float& timeBetweenWaves) {
  std::vector<Wave> waves;
  const data::WaveTableDef* table = content.tables.waves.For(scene);
  if (!table) return waves;
  timeBetweenWaves = table->timeBetweenWaves;
  for (const data::WaveDef& def : table->waves) {
    Wave wave;
    wave.lightSwordsman = content.enemies[0]->transform();
    wave.heavySwordsman = content.enemies[1]->transform();
    wave.daggersEnemy = content.enemies[2]->transform();
    wave.lightSwordsmanCount = def.lightSwordsmanCount;
    wave.heavySwordsmanCount = def.heavySwordsmanCount;
    wave.daggersEnemyCount = def.daggersEnemyCount;
    wave.rate = def.rate;
    waves.push_back(wave);
  }
  return waves;
}

}  // namespace

ArenaBase BuildArenaBase(engine::Engine& e, const GameContent& content, const std::string& scene,
                         const ScenerySource& buildScenery) {
  if (!engine::RenderSystem::Of(e)) e.AddSystem<engine::RenderSystem>();

  e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
  e.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
  AddSoundRegistry(e, content.arenaSounds);

  engine::GameObject* rig = e.CreateObject("CameraRig");
  rig->transform()->position({0.0f, CameraLock::kLockedHeight, -10.0f});
  rig->AddComponent<CameraLock>();
  auto* follow = rig->AddComponent<CameraFollow>();
  engine::GameObject* cameraObject = e.CreateObject("Main Camera", rig->transform());
  cameraObject->tag(engine::Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize(kViewHalfHeight);

  engine::GameObject* gm = e.CreateObject("GameMaster");
  gm->tag(vocabulary::tags::kGM);
  auto* master = gm->AddComponent<GameMaster>();
  auto* style = gm->AddComponent<StyleScore>();
  auto* spawner = gm->AddComponent<WaveSpawner>();
  gm->AddComponent<GameplaySoundEventsHandler>();
  gm->AddComponent<CameraShake>()->mainCam = camera;

  ArenaScenery scenery = buildScenery(e, rig->transform());
  if (scenery.root) scenery.root->transform()->Translate({0.0f, kSceneryLift, 0.0f});
  const float groundY = scenery.groundY + kSceneryLift;

  engine::GameObject* ground = e.CreateObject("Ground");
  ground->tag(vocabulary::tags::kGround);
  ground->transform()->position({0.0f, groundY - kGroundThickness * 0.5f, 0.0f});
  ground->AddComponent<engine::Rigidbody2D>()->bodyType(engine::RigidbodyType2D::Static);
  ground->AddComponent<engine::BoxCollider2D>()->size({kGroundWidth, kGroundThickness});

  const float halfWidth = camera->HalfViewWidth(engine::CurrentScreen(e)) * kSpawnReachHalfHeight / kViewHalfHeight;
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject* point = e.CreateObject(side < 0 ? "SpawnPointLeft" : "SpawnPointRight", rig->transform());
    point->transform()->position({side * (halfWidth + kSpawnMargin), groundY + 0.05f, 0.0f});
    spawner->spawnPoints.emplace_back(point->transform());
  }
  spawner->waves = WavesOf(content, scene, spawner->timeBetweenWaves);

  engine::GameObject* fighter = e.Instantiate(content.fighter, {0.0f, groundY + 0.02f, 0.0f}, glm::quat(1, 0, 0, 0));
  follow->target = fighter->transform();

  hud::HudRefs refs;
  refs.characterManager = fighter->GetComponent<CharacterManager>();
  refs.player = fighter->GetComponent<Player>();
  refs.gameMaster = master;
  refs.styleScore = style;

  ArenaBase base;
  base.fighter = fighter;
  base.gameMaster = master;
  base.spawner = spawner;
  base.hud = hud::BuildArenaHud(e, refs);
  return base;
}

namespace {

void BuildArena(engine::Engine& e, const GameContent& content, ArenaKind kind) {
  BuildArenaBase(e, content, ArenaSceneName(kind),
                 [kind](engine::Engine& engine, engine::Transform* rig) { return BuildArenaScenery(engine, kind, rig); });
}

}  // namespace

void RegisterArenaScenes(engine::Engine& engine, std::shared_ptr<const GameContent> content) {
  for (ArenaKind kind : kArenaKinds)
    engine.RegisterScene(ArenaSceneName(kind), [content, kind](engine::Engine& e) {
      BuildArena(e, *content, kind);
    });
}

}  // namespace content::game
