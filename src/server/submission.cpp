/*
 * Turns the body of a score submission into a checked Submission, or into a problem with a message
 * for the sender. ReadSubmission goes from cheap checks to costly ones: size, JSON, the short
 * fields, the claimed numbers, and only then the replay. The replay is written out again as text
 * and passed through a temporary file, because the recording reader takes a path. Last, the
 * recording is compared with the claim around it. Nothing is replayed here, so the claimed result
 * is still only a claim afterwards.
 */
#include "server/submission.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/store/json_limits.h"
#include "vocabulary/arenas.h"

namespace server {

namespace {

// Accepts ASCII letters, digits and four punctuation marks, compared by range so that the locale
// plays no part. Empty and overlong ids are refused.
bool IsBuildId(std::string_view id) {
  if (id.empty() || id.size() > kMaxBuildIdLength) return false;
  for (const char c : id) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-' || c == '+';
    if (!plain) return false;
  }
  return true;
}

// A whole number from 0 to `high`; JSON floats and strings are not numbers here.
bool CountIn(const nlohmann::json& object, const char* key, std::int64_t high, std::int64_t& out) {
  const auto found = object.find(key);
  if (found == object.end()) return false;
  // The parser stores whole numbers without a minus sign as unsigned and the negative ones as
  // signed. Comparing as unsigned before the cast keeps a number above the int64 range from
  // turning negative and slipping under the limit.
  if (found->is_number_unsigned()) {
    const auto n = found->get<std::uint64_t>();
    if (n > std::uint64_t(high)) return false;
    out = std::int64_t(n);
    return true;
  }
  if (found->is_number_integer()) {
    const auto n = found->get<std::int64_t>();
    if (n < 0 || n > high) return false;
    out = n;
    return true;
  }
  return false;
}

SubmissionRead Bad(std::string message) { return {SubmissionProblem::BadRequest, std::move(message)}; }

}  // namespace

bool IsArenaName(std::string_view name) {
  for (const ArenaKind kind : kArenaKinds)
    if (name == ArenaSceneName(kind)) return true;
  return false;
}

bool ReadReplayText(std::string_view text, const std::string& scratchDir, content::bot::InputRecording& out,
                    std::string& error) {
  // mkostemp overwrites the six X's in place, so from here on path holds the real file name that
  // the reader and unlink need.
  std::string path = scratchDir + "/replay-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "the server could not take the replay in";
    return false;
  }
  std::size_t written = 0;
  // A write may take only part of the text, so the loop goes on from where it stopped, and it
  // retries when a signal interrupts. Any other failure leaves written short, and the reader is
  // then not called on half a replay.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += std::size_t(n);
  }
  ::close(fd);
  bool read = false;
  if (written == text.size()) {
    std::string problem;
    read = content::bot::InputRecording::Read(path, out, problem);
    // The reader names the file; the player only needs what is wrong with the replay.
    if (!read) {
      const std::size_t at = problem.find(path);
      // Hides the temporary path: a message that begins with the scratch folder's file name begins
      // with "replay" instead.
      if (at != std::string::npos) problem.replace(at, path.size(), "replay");
      error = problem;
    }
  } else {
    error = "the server could not take the replay in";
  }
  ::unlink(path.c_str());
  return read;
}

SubmissionRead ReadSubmission(std::string_view body, const SubmissionLimits& limits, const std::string& scratchDir,
                              Submission& out) {
  // The body holds the replay and a few short fields around it.
  if (body.size() > limits.maxReplayBytes + 4096)
    return {SubmissionProblem::TooLarge, "A replay may take at most " + std::to_string(limits.maxReplayBytes >> 20) + " MB."};
  nlohmann::json doc;
  std::string problem;
  if (!engine::ParseJsonWithin(body, doc, problem)) return Bad("The body is not JSON: " + problem);
  if (!doc.is_object()) return Bad("The body is not a JSON object.");

  // Filled step by step and moved into out only at the end, so a refused body leaves the caller's
  // object as it was.
  Submission s;
  const auto build = doc.find("buildId");
  if (build == doc.end() || !build->is_string() || !IsBuildId(build->get_ref<const std::string&>()))
    return Bad("buildId is 1 to 64 letters, digits, '.', '_', '-' or '+'.");
  s.buildId = build->get<std::string>();
  const auto arena = doc.find("arena");
  if (arena == doc.end() || !arena->is_string() || !IsArenaName(arena->get_ref<const std::string&>()))
    return Bad("arena is ArenaForest, ArenaCave or ArenaCastle.");
  s.arena = arena->get<std::string>();

  const auto claimed = doc.find("claimed");
  if (claimed == doc.end() || !claimed->is_object()) return Bad("claimed is an object of kills, style, coins and frames.");
  // Kills, style and coins must fit an int although they are carried as 64-bit numbers; frames
  // have their own limit.
  constexpr std::int64_t kMaxCount = std::numeric_limits<int>::max();
  if (!CountIn(*claimed, "kills", kMaxCount, s.claimed.kills) || !CountIn(*claimed, "style", kMaxCount, s.claimed.style) ||
      !CountIn(*claimed, "coins", kMaxCount, s.claimed.coins) ||
      !CountIn(*claimed, "frames", limits.maxFrames, s.claimed.frames))
    return Bad("claimed kills, style and coins are whole numbers from 0, and frames at most " +
               std::to_string(limits.maxFrames) + ".");

  const auto replay = doc.find("replay");
  if (replay == doc.end() || !replay->is_object()) return Bad("replay is the recording's JSON object.");
  // The text kept is the parsed object written out compactly, not the sender's bytes, so spacing
  // is lost. Its size is checked again because the first limit was for the whole body, with 4096
  // bytes to spare.
  s.replayText = replay->dump();
  if (s.replayText.size() > limits.maxReplayBytes)
    return {SubmissionProblem::TooLarge, "A replay may take at most " + std::to_string(limits.maxReplayBytes >> 20) + " MB."};
  std::string error;
  if (!ReadReplayText(s.replayText, scratchDir, s.recording, error)) return Bad("The replay cannot be read: " + error);
  const content::bot::InputRecording& r = s.recording;
  if (r.frames <= 0 || r.frames > limits.maxFrames)
    return Bad("A replay runs 1 to " + std::to_string(limits.maxFrames) + " frames.");
  if (r.events.size() > limits.maxEvents)
    return Bad("A replay holds at most " + std::to_string(limits.maxEvents) + " input events.");
  // A recording that names no scene is accepted for the claimed arena; one that does must name the
  // same arena.
  if (!r.scene.empty() && r.scene != s.arena) return Bad("The replay was played in " + r.scene + ", not in " + s.arena + ".");
  if (r.weapon.size() > kMaxWeaponLength) return Bad("The replay's weapon name is too long.");
  // The replay may run on after the claimed match, but not stop before it: 3000 claimed frames
  // pass with a 3200-frame replay and fail with a 2900-frame one.
  if (s.claimed.frames > r.frames) return Bad("The claimed match is longer than its replay.");
  out = std::move(s);
  return {};
}

}  // namespace server
