// Entry point of `steelwave`: sets up the engine's facilities, opens the first scene (or the one
// asked for) and runs it in a window, or headless with a fixed frame time.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "content/arenas/arena_scenery.h"
#include "content/bot/bot_session.h"
#include "content/game/game_content.h"
#include "content/game/game_systems.h"
#include "content/game/tutorial_scene.h"
#include "content/menus/menu_scenes.h"
#include "content/showcase/showcase_scene.h"
#include "content/sound/sound_catalogue.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"
#include "engine/store/asset_files.h"
#include "engine/store/data_folders.h"
#include "engine/store/device_language.h"
#include "engine/store/environment.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/preferences.h"
#include "engine/store/shipped_files.h"
#include "engine/services/save_storage.h"
#include "engine/services/web_browser.h"
#include "frontend/launch_manager.h"
#include "engine/services/installation_settings.h"
#include "engine/services/local_advertising.h"
#include "engine/services/local_game_services.h"
#include "options.h"

namespace {

constexpr int kHeadlessDefaultFrames = 600;

#ifndef STEELWAVE_VERSION
#define STEELWAVE_VERSION "unknown"
#endif

// The first line of every run in the log, so that runs can be told apart: when, which build, how.
std::string StartLine(int argc, char** argv) {
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  std::string line = std::string("Steelwave ") + STEELWAVE_VERSION + " started " + when + "; options:";
  if (argc <= 1) line += " none";
  for (int i = 1; i < argc; ++i) line += std::string(" ") + argv[i];
  return line;
}

int WriteSounds(const std::string& dir) {
  const std::vector<content::sound::SoundEntry> sounds = content::sound::BuildSoundCatalogue();
  if (!content::sound::WriteSoundsAsWav(sounds, dir)) {
    std::fprintf(stderr, "Not every sound could be written into %s\n", dir.c_str());
    return 1;
  }
  std::printf("Wrote %zu sounds as WAV files into %s\n", sounds.size(), dir.c_str());
  return 0;
}

std::uint64_t SeedFrom(const Options& options) {
  if (options.seedGiven) return options.seed;
  return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

void AddSystems(engine::Engine& engine, bool headless) {
  if (headless) {
    content::game::AddGameSystems(engine, std::make_unique<engine::NullAudioDevice>());
    return;
  }
  auto device = std::make_unique<engine::SdlAudioDevice>();
  device->Open();
  content::game::AddGameSystems(engine, std::move(device));
}

// The data folder, or empty when none could be made.
std::string OpenDataFolder(engine::Engine& engine, const Options& options) {
  const std::string dir = options.dataDir.empty() ? engine::DefaultDataDir(engine::ProcessEnvironment) : options.dataDir;
  if (dir.empty() || !engine::EnsureDirectory(dir)) {
    engine.log().Warning("No data folder could be made; settings will not be kept");
    return {};
  }
  engine.log().OpenFile(dir + "/steelwave.log");
  engine::Preferences::Install(engine, std::make_unique<engine::FilePreferencesStore>(dir));
  engine::SaveStorage::Install(engine, std::make_unique<engine::FolderSaveStorage>(dir));
  return dir;
}

// The outside services of this installation; the launch screen signs in and readies the adverts.
void InstallServices(engine::Engine& engine, const std::string& assetsDir, const std::string& dataDir,
                     const std::vector<std::string>& arguments) {
  engine::AssetFiles assets(assetsDir);
  engine::InstallationSettings::Install(
      engine, engine::InstallationSettings::Load(assets, engine::ProcessEnvironment, engine.log()));
  engine::GameServices::Install(
      engine, std::make_unique<engine::LocalGameServices>(
                  engine, engine::LocalGameServices::ForDesktop(dataDir, arguments, engine::ProcessEnvironment)));
  engine::Advertising::Install(engine, std::make_unique<engine::LocalAdvertising>(engine));
}

// A scene opened past the launch screen still plays signed in and with its rewarded video.
void StartServicesWithoutLaunchScreen(engine::Engine& engine, const std::string& firstScene) {
  if (firstScene == content::menus::kLaunchScene) return;
  LaunchManager::InitializeAdvertising(engine);
  LaunchManager::AuthenticateUserStatic();
}

// False (after the error line) when the game's data tables are damaged: nothing is played then.
bool RegisterScenes(engine::Engine& engine, const std::string& assetsDir) {
  RegisterShowcaseScene(engine);
  std::string error;
  auto content = content::game::BuildGameContent(engine, assetsDir, error);
  if (!content) {
    engine.log().Error(error);
    return false;
  }
  content::game::RegisterArenaScenes(engine, content);
  content::game::RegisterTutorialScene(engine, content);
  content::menus::RegisterMenuScenes(engine, content);
  return true;
}

// The launch screen, unless a scene is asked for; the bot plays matches, so it starts in an arena.
std::string FirstScene(engine::Engine& engine, const Options& options) {
  if (!options.scene.empty()) return options.scene;
  if (options.autoplay || !options.replay.empty()) return ArenaSceneName(kArenaKinds[engine.random().Range(0, 3)]);
  return content::menus::kLaunchScene;
}

int RunHeadless(engine::Engine& engine, const Options& options, content::bot::BotSession& session) {
  if (!options.screenshot.empty()) engine.log().Warning("--screenshot needs a window; none is taken headless");
  engine::HeadlessRunner runner(engine);
  if (session.active())
    session.RunHeadless(runner, options.frames);
  else
    runner.Step(options.frames.value_or(kHeadlessDefaultFrames));
  engine.log().Info("Ran " + std::to_string(engine.time().frameCount()) + " frames headless in \"" +
                    engine.activeSceneName() + "\"");
  return 0;
}

engine::DesktopShellOptions ShellOptions(const Options& options) {
  engine::DesktopShellOptions shellOptions;
  shellOptions.width = options.windowWidth;
  shellOptions.height = options.windowHeight;
  shellOptions.fullscreen = options.fullscreen;
  // A screenshot shows the same moment on every machine.
  if (!options.screenshot.empty()) shellOptions.fixedFrameTime = 1.0f / 60.0f;
  return shellOptions;
}

int RunWindow(engine::DesktopShell& shell, const Options& options) {
  const int frames = options.frames.value_or(-1);
  for (int i = 0; frames < 0 || i < frames; ++i) {
    if (!options.screenshot.empty() && i == frames - 1) shell.CaptureNextFrame(options.screenshot);
    if (!shell.Frame()) break;
  }
  if (!options.screenshot.empty() && !shell.lastScreenshotSaved()) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options) || options.help) {
    if (options.help) std::fputs(Usage().c_str(), stdout);
    return options.help ? 0 : 2;
  }
  if (!options.writeSounds.empty()) return WriteSounds(options.writeSounds);

  // A replay starts as its recording did: same seed, scene and weapon.
  std::optional<content::bot::InputRecording> replay;
  if (!options.replay.empty()) {
    std::string error;
    replay.emplace();
    if (!content::bot::BotSession::LoadReplay(options.replay, *replay, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    options.headless = true;
    options.seed = replay->seed;
    options.seedGiven = true;
    options.scene = replay->scene;
    options.weapon = replay->weapon;
  }

  engine::Engine engine(SeedFrom(options));
  engine::SetDefaultLog(&engine.log());
  const std::string dataDir = OpenDataFolder(engine, options);
  engine.log().Info(StartLine(argc, argv));
  const std::string assetsDir = engine::FindAssetsDir(engine::ExecutablePath(), options.assetsDir);
  AddSystems(engine, options.headless);
  engine::ShippedFiles::InstallFolder(engine, assetsDir);
  engine::DeviceLanguage::Install(engine, engine::DeviceLanguage::ForShell(engine::ProcessEnvironment, options.headless));
  if (!options.headless) engine::WebBrowser::Install(engine, std::make_unique<engine::XdgOpenLauncher>());
  InstallServices(engine, assetsDir, dataDir, std::vector<std::string>(argv + 1, argv + argc));
  if (!RegisterScenes(engine, assetsDir)) return 1;

  if (!options.weapon.empty()) content::bot::EquipWeaponForRun(engine, options.weapon);

  const content::bot::SessionOptions botOptions{options.autoplay, options.skill, options.autoplayLevel, engine.random().seed(),
                                                options.scene, options.weapon, options.record, options.replay};
  content::bot::BotSession session(engine, botOptions, std::move(replay));
  // The window opens before the first scene is built: the scene fits itself to the screen's shape.
  std::unique_ptr<engine::DesktopShell> shell;
  if (!options.headless) {
    shell = std::make_unique<engine::DesktopShell>(engine, ShellOptions(options));
    if (!shell->Open()) {
      engine.log().Warning("No window could be opened; running headless");
      shell.reset();
    }
  }
  const std::string firstScene = FirstScene(engine, options);
  if (!engine.OpenScene(firstScene)) return 2;
  StartServicesWithoutLaunchScreen(engine, firstScene);
  int result = shell ? RunWindow(*shell, options) : RunHeadless(engine, options, session);
  if (const int botResult = session.Finish(); result == 0) result = botResult;
  shell.reset();
  engine.Shutdown();
  engine::SetDefaultLog(nullptr);
  return result;
}
