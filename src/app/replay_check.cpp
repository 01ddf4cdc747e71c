// `steelwave_replay`: plays a recorded match headless and prints what it reached as one line of
// JSON: the outcome and the state digest. The browser build has the same program for node
// (steelwave_replay.js), compiled from the same objects as the page, so a match recorded in a
// browser is checked with the very code that played it; the desktop's checks the desktop's.
//   steelwave_replay ASSETS_DIR REPLAY.json [--trace FRAME]
// --trace writes every frame's digest to stderr and, at FRAME, every object's transform in exact
// hexadecimal, to find where two builds part.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "assembly/start_game.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "harness/bot/bot_session.h"
#include "harness/bot/input_replayer.h"
#include "harness/bot/match_watch.h"
#include "harness/bot/state_digest.h"

namespace {

void Trace(engine::Engine& engine, engine::HeadlessRunner& runner, const content::bot::InputRecording& recording,
           long dumpFrame) {
  content::bot::UseRecordedFrameTimes(runner, recording);
  for (std::int64_t f = 0; f <= recording.frames; ++f) {
    runner.Step(1);
    const std::int64_t frame = engine.time().frameCount();
    std::fprintf(stderr, "frame %lld %s\n", static_cast<long long>(frame),
                 content::bot::DigestText(content::bot::StateDigest(engine)).c_str());
    if (frame != dumpFrame) continue;
    for (const auto& object : engine.activeScene().objects()) {
      const engine::Transform& t = *object->transform();
      const glm::vec3 p = t.localPosition(), s = t.localScale();
      const glm::quat r = t.localRotation();
      std::fprintf(stderr, "object %s %d position %a %a %a rotation %a %a %a %a scale %a %a %a\n",
                   object->name().c_str(), int(object->activeSelf()), p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y,
                   s.z);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool trace = argc == 5 && std::strcmp(argv[3], "--trace") == 0;
  if (argc != 3 && !trace) {
    std::fprintf(stderr, "usage: steelwave_replay ASSETS_DIR REPLAY.json [--trace FRAME]\n");
    return 2;
  }
  content::bot::InputRecording recording;
  std::string error;
  if (!content::bot::BotSession::LoadReplay(argv[2], recording, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  engine::Engine engine(recording.seed);
  engine::SetDefaultLog(&engine.log());
  std::optional<content::bot::BotSession> session;
  assembly::StartOptions start;
  start.firstScene = recording.scene;
  start.beforeFirstScene = [&](engine::Engine& e, const auto&) {
    if (!recording.weapon.empty()) content::bot::EquipWeaponForRun(e, recording.weapon);
    content::bot::SessionOptions options;
    options.seed = recording.seed;
    options.scene = recording.scene;
    options.weapon = recording.weapon;
    options.replayPath = argv[2];
    session.emplace(e, options, recording);
  };
  const assembly::StartedGame game = assembly::StartGame(engine, engine::HeadlessPlatform(argv[1]), start);
  if (!game.started()) return 1;
  engine::HeadlessRunner runner(engine);
  if (trace)
    Trace(engine, runner, recording, std::atol(argv[4]));
  else
    session->RunHeadless(runner, std::nullopt);

  const content::bot::MatchWatch& watch = content::bot::MatchWatch::Of(engine);
  nlohmann::json line;
  line["finished"] = !watch.matches().empty();
  if (!watch.matches().empty()) {
    const content::bot::MatchOutcome& outcome = watch.matches().front().outcome;
    line["kills"] = outcome.kills;
    line["style"] = outcome.style;
    line["coins"] = outcome.coins;
    line["frames"] = outcome.frames;
  }
  line["ran"] = engine.time().frameCount();
  line["state"] = content::bot::DigestText(content::bot::StateDigest(engine));
  // Also logs whether the outcome is the recorded one; the exit code says it.
  const int result = session->Finish();
  line["matches"] = result == 0;
  std::printf("%s\n", line.dump().c_str());
  engine.Shutdown();
  engine::SetDefaultLog(nullptr);
  return result;
}
