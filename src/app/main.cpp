// Entry point of `steelwave`: fills the desktop's platform, starts the game through the one
// assembly with the first scene (or the one asked for) and runs it in a window, or headless with a
// fixed frame time.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "assembly/start_game.h"
#include "content/arenas/arena_scenery.h"
#include "harness/bot/bot_session.h"
#include "content/frontend/menu_scenes.h"
#include "harness/showcase/showcase_scene.h"
#include "content/sound/sound_catalogue.h"
#include "engine/backends/desktop/desktop_platform.h"
#include "engine/backends/desktop/desktop_shell.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"
#include "engine/store/data_folders.h"
#include "options.h"

namespace {

// Ten seconds of play at 1/60 s a frame; it applies only when --frames is absent and no bot
// session is active.
constexpr int kHeadlessDefaultFrames = 600;

#ifndef STEELWAVE_VERSION
// A build that sets this must define it as a quoted string, because StartLine joins it to other
// text.
#define STEELWAVE_VERSION "unknown"
#endif

// The first line of every run in the log, so that runs can be told apart: when, which build, how.
std::string StartLine(int argc, char** argv) {
  // Starts empty so that the line still reads properly if the time cannot be converted. The
  // formatted time takes 23 characters and a terminator, well inside the 32.
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  std::string line = std::string("Steelwave ") + STEELWAVE_VERSION + " started " + when + "; options:";
  if (argc <= 1) line += " none";
  // Arguments are joined with plain spaces and no quoting, so a value that contains a space looks
  // like two in the log.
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
  // Setting the lowest bit keeps a clock seed from ever being 0: a count of 1000 becomes 1001, and
  // 1001 stays as it is. A seed from --seed is used unchanged, 0 included.
  return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

// The launch screen, unless a scene is asked for; the bot plays matches, so it starts in an arena.
std::string FirstScene(engine::Engine& engine, const Options& options) {
  if (!options.scene.empty()) return options.scene;
  // The draw uses the engine's own generator, which was seeded in main, so a run with the same
  // seed starts in the same arena.
  if (options.autoplay || !options.replay.empty()) return ArenaSceneName(kArenaKinds[engine.random().Range(0, 3)]);
  return content::menus::kLaunchScene;
}

int RunHeadless(engine::Engine& engine, const Options& options, content::bot::BotSession& session) {
  if (!options.screenshot.empty()) engine.log().Warning("--screenshot needs a window; none is taken headless");
  engine::HeadlessRunner runner(engine);
  // An active session receives the optional frame count as it is and can tell "not given" from a
  // number; the plain run falls back to the default here.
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
  // -1 means no limit: the loop then ends only when Frame() returns false. With --frames 0 no
  // frame is run.
  const int frames = options.frames.value_or(-1);
  for (int i = 0; frames < 0 || i < frames; ++i) {
    // The capture has to be requested before the frame it should catch: with --frames 120 that is
    // at i = 119, just ahead of the last Frame() call.
    if (!options.screenshot.empty() && i == frames - 1) shell.CaptureNextFrame(options.screenshot);
    if (!shell.Frame()) break;
  }
  if (!options.screenshot.empty() && !shell.lastScreenshotSaved()) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // ParseOptions can fail after it has already seen --help, so help is tested again inside:
  // "--help --bogus" still prints the usage and exits with 0, while "--bogus" alone exits with 2.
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
    // These overrides must come before the engine is built and the platform options are filled,
    // since both read them below.
    options.headless = true;
    options.seed = replay->seed;
    options.seedGiven = true;
    options.scene = replay->scene;
    options.weapon = replay->weapon;
  }

  engine::Engine engine(SeedFrom(options));
  engine::SetDefaultLog(&engine.log());
  engine::DesktopPlatformOptions platformOptions;
  platformOptions.dataDir = options.dataDir;
  platformOptions.assetsDir = engine::FindAssetsDir(engine::ExecutablePath(), options.assetsDir);
  platformOptions.headless = options.headless;
  platformOptions.servicesUrl = options.servicesUrl;
  platformOptions.arguments.assign(argv + 1, argv + argc);
  platformOptions.startLine = StartLine(argc, argv);
  platformOptions.shell = ShellOptions(options);
  // Handed over empty; after the start, whether it holds a shell decides between RunWindow and
  // RunHeadless.
  std::unique_ptr<engine::DesktopShell> shell;
  engine::Platform platform = engine::DesktopPlatform(engine, platformOptions, shell);

  std::optional<content::bot::BotSession> session;
  assembly::StartOptions start;
  start.firstScene = FirstScene(engine, options);
  // Matches are recorded only when a person plays, not when the bot or a replay supplies the
  // input.
  start.recordMatches = !options.autoplay && options.replay.empty();
  start.moreScenes = RegisterShowcaseScene;
  // Runs inside StartGame, so it must create the session before RunHeadless and Finish dereference
  // it. It moves the replay out and therefore works for one call only.
  start.beforeFirstScene = [&](engine::Engine& e, const auto&) {
    if (!options.weapon.empty()) content::bot::EquipWeaponForRun(e, options.weapon);
    // Filled by position, so the order here must follow the fields of SessionOptions. The scene is
    // the one asked for, and stays empty when FirstScene chose it.
    const content::bot::SessionOptions botOptions{options.autoplay, options.skill, options.autoplayLevel,
                                                  e.random().seed(), options.scene, options.weapon,
                                                  options.record,    options.replay};
    session.emplace(e, botOptions, std::move(replay));
  };
  const assembly::StartedGame game = assembly::StartGame(engine, std::move(platform), start);
  if (!game.started()) return game.outcome == assembly::StartedGame::Outcome::NoFirstScene ? 2 : 1;
  int result = shell ? RunWindow(*shell, options) : RunHeadless(engine, options, *session);
  // Finish() runs whatever the result was, but its code counts only if the run itself succeeded: a
  // failed screenshot's 1 is not replaced.
  if (const int botResult = session->Finish(); result == 0) result = botResult;
  // The shell goes first, while the engine it was set up with is still running.
  shell.reset();
  engine.Shutdown();
  engine::SetDefaultLog(nullptr);
  return result;
}
