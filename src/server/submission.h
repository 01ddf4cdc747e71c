#pragma once
// A submitted match as the server takes it in: the build that played it, the arena, the result the
// game claims and the replay that must reach it. Every field is checked before anything is kept;
// the replay is read by the game's own recording reader, with its limits, and then the server's
// tighter ones.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "harness/bot/input_recording.h"
#include "server/store.h"

namespace server {

struct SubmissionLimits {
  // The recording of an hour's match at 60 frames a second takes about 4 MB.
  std::size_t maxReplayBytes = std::size_t(8) << 20;
  // An hour at 60 frames a second.
  std::int64_t maxFrames = std::int64_t(60) * 60 * 60;
  std::size_t maxEvents = 1'000'000;
};

inline constexpr std::size_t kMaxBuildIdLength = 64;
inline constexpr std::size_t kMaxWeaponLength = 64;

struct Submission {
  std::string buildId;
  std::string arena;
  ClaimedResult claimed;
  content::bot::InputRecording recording;
  std::string replayText;  // the replay as the recording reader took it
};

enum class SubmissionProblem { None, BadRequest, TooLarge };

struct SubmissionRead {
  SubmissionProblem problem = SubmissionProblem::None;
  std::string message;
  bool ok() const { return problem == SubmissionProblem::None; }
};

// Reads a request body. `scratchDir` is a private folder where the replay is handed to the
// recording reader as a file.
SubmissionRead ReadSubmission(std::string_view body, const SubmissionLimits& limits, const std::string& scratchDir,
                              Submission& out);

// A replay's JSON text read back through the recording reader; false with a message when it is
// not a recording it accepts.
bool ReadReplayText(std::string_view text, const std::string& scratchDir, content::bot::InputRecording& out,
                    std::string& error);

bool IsArenaName(std::string_view name);

}  // namespace server
