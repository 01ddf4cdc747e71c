// Entry point of `steelwave`: sets up the engine's facilities, opens the first scene (or the one
// asked for) and runs it in a window, or headless with a fixed frame time.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "content/showcase/showcase_scene.h"
#include "content/sound/sound_catalogue.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_device.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/store/data_folders.h"
#include "engine/store/environment.h"
#include "engine/store/file_preferences_store.h"
#include "engine/store/preferences.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "options.h"

namespace {

constexpr long kHeadlessDefaultFrames = 600;

std::uint64_t SeedFrom(const Options& options) {
  if (options.seedGiven) return options.seed;
  return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

// Every facility the game uses, in frame order: input first, since its snapshot feeds the rest.
void AddSystems(engine::Engine& engine, bool headless) {
  engine.AddSystem<engine::Input>();
  if (headless) {
    engine.AddSystem<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>());
  } else {
    auto device = std::make_unique<engine::SdlAudioDevice>();
    device->Open();
    engine.AddSystem<engine::AudioSystem>(std::move(device));
  }
  engine.AddSystem<engine::ui::UiSystem>(engine);
  engine.AddSystem<engine::ui::EventSystem>();
  engine::PhysicsWorld::Of(engine);
  engine::AnimationSystem::Of(engine);
  engine.AddSystem<engine::RenderSystem>();
}

void OpenDataFolder(engine::Engine& engine, const Options& options) {
  const std::string dir = options.dataDir.empty() ? engine::DefaultDataDir(engine::ProcessEnvironment) : options.dataDir;
  if (dir.empty() || !engine::EnsureDirectory(dir)) {
    engine.log().Warning("No data folder could be made; settings will not be kept");
    return;
  }
  engine.log().OpenFile(dir + "/steelwave.log");
  engine::Preferences::Install(engine, std::make_unique<engine::FilePreferencesStore>(dir));
}

void RegisterScenes(engine::Engine& engine) { RegisterShowcaseScene(engine); }

int RunHeadless(engine::Engine& engine, const Options& options) {
  if (!options.screenshot.empty()) engine.log().Warning("--screenshot needs a window; none is taken headless");
  engine::HeadlessRunner runner(engine);
  runner.Step(int(options.frames.value_or(kHeadlessDefaultFrames)));
  engine.log().Info("Ran " + std::to_string(engine.time().frameCount()) + " frames headless in \"" +
                    engine.activeSceneName() + "\"");
  return 0;
}

int RunWindow(engine::Engine& engine, const Options& options) {
  engine::DesktopShellOptions shellOptions;
  // A screenshot shows the same moment on every machine.
  if (!options.screenshot.empty()) shellOptions.fixedFrameTime = 1.0f / 60.0f;
  engine::DesktopShell shell(engine, shellOptions);
  if (!shell.Open()) {
    engine.log().Warning("No window could be opened; running headless");
    return RunHeadless(engine, options);
  }
  const long frames = options.frames.value_or(-1);
  for (long i = 0; frames < 0 || i < frames; ++i) {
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
    std::fputs(Usage(), options.help ? stdout : stderr);
    return options.help ? 0 : 2;
  }
  if (!options.writeSounds.empty()) return content::sound::WriteAllSoundsAsWav(options.writeSounds) ? 0 : 1;

  engine::Engine engine(SeedFrom(options));
  engine::SetDefaultLog(&engine.log());
  OpenDataFolder(engine, options);
  AddSystems(engine, options.headless);
  RegisterScenes(engine);

  const std::string first = options.scene.empty() ? engine.sceneNames().front() : options.scene;
  if (!engine.OpenScene(first)) return 2;
  const int result = options.headless ? RunHeadless(engine, options) : RunWindow(engine, options);
  engine.Shutdown();
  engine::SetDefaultLog(nullptr);
  return result;
}
