/*
 * Brings the game up in stages, where a failed window, content build or first scene ends the start
 * early with its own outcome. The platform is taken by value and InstallPlatform moves its owned
 * pieces into the engine, so afterwards StartGame reads only what was left in place, such as
 * openWindow and assetsDir. The content is built once, shared by the scene registrations and
 * handed back to the caller.
 */
#include "assembly/start_game.h"

#include "content/game/game_systems.h"
#include "content/game/tutorial_scene.h"
#include "content/frontend/menu_scenes.h"
#include "engine/audio/null_audio_device.h"
#include "engine/render/render_system.h"
#include "engine/services/match_recorder.h"
#include "engine/store/device_language.h"
#include "engine/store/device_motion.h"
#include "engine/store/preferences.h"
#include "engine/store/shipped_files.h"
#include "engine/ui/event_system.h"
#include "frontend/launch_manager.h"
#include "persistence/save_system.h"
#include "vocabulary/arenas.h"

namespace assembly {

namespace {

#ifndef STEELWAVE_BUILD_ID
#define STEELWAVE_BUILD_ID "dev"
#endif

void RecordMatches(engine::Engine& engine) {
  engine::MatchRecorder::Options options;
  for (ArenaKind kind : kArenaKinds) options.arenas.emplace_back(ArenaSceneName(kind));
  // A callback, so the weapon is read from the save data when it is called, not at install time;
  // with none equipped it gives an empty name.
  options.weapon = [] {
    const engine::GameObject* weapon = SaveSystem::saveData.equippedWeapon.get();
    return weapon ? weapon->name() : std::string();
  };
  options.buildId = STEELWAVE_BUILD_ID;
  engine::MatchRecorder::Install(engine, std::move(options));
}

// Saved state first: the services read the data folder they are given when they are made.
void InstallPlatform(engine::Engine& engine, engine::Platform& platform) {
  if (platform.preferences) engine::Preferences::Install(engine, std::move(platform.preferences));
  if (platform.saves) engine::SaveStorage::Install(engine, std::move(platform.saves));
  if (platform.screen) engine.AddSystem<engine::RenderSystem>(*platform.screen);
  // A platform without audio gets a silent device, so AddGameSystems is never handed a null one.
  if (!platform.audio) platform.audio = std::make_unique<engine::NullAudioDevice>();
  content::game::AddGameSystems(engine, std::move(platform.audio));
  if (platform.touchScreen)
    if (auto* events = engine::ui::EventSystem::Of(engine)) events->navigator().focusShown(false);
  engine::ShippedFiles::InstallFolder(engine, platform.assetsDir);
  if (!platform.language.empty()) engine::DeviceLanguage::Install(engine, platform.language);
  if (platform.opener) engine::WebBrowser::Install(engine, std::move(platform.opener));
  if (platform.vibration) engine::Haptics::Install(engine, std::move(platform.vibration));
  if (platform.prefersReducedMotion) engine::DeviceMotion::Install(engine, true);
  if (platform.installation) engine::InstallationSettings::Install(engine, std::move(*platform.installation));
  if (platform.gameServices) engine::GameServices::Install(engine, std::move(platform.gameServices));
  if (platform.advertising) engine::Advertising::Install(engine, std::move(platform.advertising));
}

}  // namespace

StartedGame StartGame(engine::Engine& engine, engine::Platform platform, const StartOptions& options) {
  StartedGame game;
  InstallPlatform(engine, platform);
  // A platform with no openWindow carries on without a window; only a call that returns false
  // stops the start, before any content is built.
  if (platform.openWindow && !platform.openWindow(engine)) {
    game.outcome = StartedGame::Outcome::NoWindow;
    return game;
  }
  if (options.moreScenes) options.moreScenes(engine);
  game.content = content::game::BuildGameContent(engine, platform.assetsDir, game.error);
  if (!game.content) {
    engine.log().Error(game.error);
    game.outcome = StartedGame::Outcome::DamagedContent;
    return game;
  }
  content::game::RegisterArenaScenes(engine, game.content);
  content::game::RegisterTutorialScene(engine, game.content);
  content::menus::RegisterMenuScenes(engine, game.content);
  if (options.recordMatches) RecordMatches(engine);
  if (options.beforeFirstScene) options.beforeFirstScene(engine, game.content);
  // Still counts as Started, with content set, but skips the advertising and sign-in calls below.
  if (options.firstScene.empty()) return game;
  if (!engine.OpenScene(options.firstScene)) {
    // Content stays set here, so callers must test started() rather than content.
    game.outcome = StartedGame::Outcome::NoFirstScene;
    return game;
  }
  // Reached only once the scene has opened; a start on kLaunchScene leaves both calls out here.
  if (options.firstScene != content::menus::kLaunchScene) {
    LaunchManager::InitializeAdvertising(engine);
    LaunchManager::AuthenticateUserStatic();
  }
  return game;
}

}  // namespace assembly
