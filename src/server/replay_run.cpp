/*
 * Starts the game in a fresh engine with a recording's seed, feeds it the recorded input until the
 * first match ends or the frame limit is reached, and reports the outcome. The order of the steps
 * matters, because the random draws have to fall as they did in the recorded run.
 */
#include "server/replay_run.h"

#include <algorithm>

#include "assembly/start_game.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"
#include "game_classes.h"
#include "harness/bot/bot_session.h"
#include "harness/bot/input_replayer.h"
#include "harness/bot/match_watch.h"
#include "persistence/profile.h"
#include "vocabulary/arenas.h"

namespace server {

ReplayRun RunReplay(const content::bot::InputRecording& recording, const std::string& assetsDir, std::int64_t maxFrames) {
  ReplayRun run;
  ResetGameClassState();
  engine::Engine engine(recording.seed);
  engine.log().SetEchoToStderr(false);
  engine::SetDefaultLog(&engine.log());
  // A recording without a scene drew its arena from the seed before the game started.
  const std::string scene =
      recording.scene.empty() ? ArenaSceneName(kArenaKinds[engine.random().Range(0, kArenaCount)]) : recording.scene;
  // Kept after the arena draw, which takes its number from the same random stream.
  const assembly::StartedGame started =
      assembly::StartGame(engine, engine::HeadlessPlatform(assetsDir, engine::Screen{1280, 720}));
  if (!started.started()) {
    run.error = "the game could not start: " + started.error;
    // The default log lives inside the engine, which is destroyed on return.
    engine::SetDefaultLog(nullptr);
    return run;
  }
  // As the recordings were made: English, the store in memory.
  Profile::TakeDeviceLanguage(engine, "en_US");
  if (!recording.weapon.empty() && !content::bot::EquipWeaponForRun(engine, recording.weapon)) {
    run.error = "the game has no weapon " + recording.weapon;
  } else {
    // The watch and the replayer are set up before the scene opens, so they are there from its
    // first frame.
    content::bot::MatchWatch& watch = content::bot::MatchWatch::Of(engine);
    engine.AddSystem<content::bot::InputReplayer>(recording);
    if (!engine.OpenScene(scene)) {
      run.error = "the game has no arena " + scene;
    } else {
      engine::HeadlessRunner runner(engine, recording.frameTime);
      content::bot::UseRecordedFrameTimes(runner, recording);
      // With maxFrames 216000, a recording of 5000 frames stops at 5000, and one that gives 0 at
      // 216000.
      const std::int64_t limit = std::min(recording.frames > 0 ? recording.frames : maxFrames, maxFrames);
      run.finished = runner.StepUntil([&] { return !watch.matches().empty(); }, int(limit));
      run.framesRun = engine.time().frameCount();
      if (run.finished) {
        run.outcome = watch.matches().front().outcome;
        run.scene = watch.matches().front().scene;
      }
    }
  }
  // Shut down while the engine's log is still the default.
  engine.Shutdown();
  engine::SetDefaultLog(nullptr);
  ResetGameClassState();
  return run;
}

}  // namespace server
