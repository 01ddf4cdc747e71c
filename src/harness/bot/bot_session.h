#pragma once
// What `steelwave` needs for --autoplay, --weapon, --record and --replay: equipping a weapon for
// the run through the saved record, and one session object that adds the bot or the replayer
// and the match watch, runs them headless and writes or checks the recording at the end.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "harness/bot/autoplay_bot.h"
#include "harness/bot/input_recording.h"
#include "engine/backends/headless/headless_runner.h"
#include "engine/core/engine.h"

namespace content::bot {

// The weapon template of that object name, or else the first of that weapon type ("Katana");
// null when there is none.
engine::GameObject* FindWeaponForRun(engine::Engine& engine, const std::string& nameOrType);
// Stores it as the equipped weapon of the saved record, so the arena's fighter carries it. False
// (with one log line) when no weapon fits the name.
bool EquipWeaponForRun(engine::Engine& engine, const std::string& nameOrType);

struct SessionOptions {
  bool autoplay = false;
  std::optional<float> skill;
  // The kind of player the bot plays like ("new", "average", "strong"); empty: by skill.
  std::string level;
  std::uint64_t seed = 1;
  std::string scene;
  std::string weapon;
  std::string recordPath;
  std::string replayPath;
};

class BotSession {
 public:
  // Longest headless run when no frame count is given: the match's cap.
  static constexpr long kMaxMatchFrames = 8 * 60 * 60;

  // Reads the recording of --replay (false with the message in error).
  static bool LoadReplay(const std::string& path, InputRecording& out, std::string& error);

  // Adds the systems the options ask for; `replay` is the recording read with LoadReplay.
  BotSession(engine::Engine& engine, const SessionOptions& options, std::optional<InputRecording> replay);

  bool active() const { return bot_ || replayer_; }
  AutoplayBot* bot() const { return bot_; }

  // Headless: with a frame count runs that many frames (the bot plays match after match);
  // without, until the first match is over (a replay: its recorded length). Returns the exit code.
  int RunHeadless(engine::HeadlessRunner& runner, std::optional<long> frames);
  // Writes the recording, or checks the replay's outcome; returns the exit code (1 also when a
  // match stalled).
  int Finish();

 private:
  engine::Engine& engine_;
  SessionOptions options_;
  AutoplayBot* bot_ = nullptr;
  class InputReplayer* replayer_ = nullptr;
  InputRecording recording_;
};

}  // namespace content::bot
