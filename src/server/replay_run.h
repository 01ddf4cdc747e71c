#pragma once
// Plays one recording headless in the game's own simulation, from a fresh engine, as the bot's
// replays are played: the recording's seed, arena, weapon and frame time, its input posted at the
// frames it was recorded in. The game keeps class-wide state (one match master, one saved record
// per process), so one process runs one replay at a time: the server runs each in a child process
// of its own (`steelwave-server --verify-one`).

#include <cstdint>
#include <string>

#include "harness/bot/input_recording.h"

namespace server {

struct ReplayRun {
  bool finished = false;  // the match reached its game-over screen
  content::bot::MatchOutcome outcome;
  std::string scene;      // the arena the match was played in
  std::int64_t framesRun = 0;
  std::string error;      // why it could not be played at all
};

ReplayRun RunReplay(const content::bot::InputRecording& recording, const std::string& assetsDir, std::int64_t maxFrames);

}  // namespace server
