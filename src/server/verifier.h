#pragma once
// Verification of a queued submission: its replay played in the game's simulation and the result
// compared with the claim. Behind one small interface so that builds whose simulation differs
// (another platform's) can be routed to a verifier of their own by build id.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/replay_run.h"
#include "server/store.h"

namespace server {

// A verdict, or none when the verifier itself could not run (the job is tried again later).
struct VerifyAttempt {
  std::optional<Verdict> verdict;
  std::string failure;
};

class Verifier {
 public:
  virtual ~Verifier() = default;
  virtual VerifyAttempt Verify(const QueuedJob& job) = 0;
};

// The verdict on a replay that was played: accepted only when it reached its game over in the
// claimed arena with exactly the claimed kills, style, coins and frames.
Verdict Judge(const QueuedJob& job, const ReplayRun& run);

struct ChildLimits {
  std::int64_t maxFrames = std::int64_t(60) * 60 * 60;
  // Generous for an hour's match at the speed the simulation runs; a replay past them is refused.
  int cpuSeconds = 120;
  std::chrono::seconds wallTime{240};
  std::uint64_t memoryBytes = std::uint64_t(4) << 30;
};

// Runs each replay in a child process (`program --verify-one`), one process per replay, so that
// replays run side by side on every core and a replay that crashes or runs away stops only its
// child. The replay goes in on standard input; the result comes back as one JSON line.
class ChildProcessVerifier : public Verifier {
 public:
  ChildProcessVerifier(std::string program, std::string assetsDir, ChildLimits limits = {});
  VerifyAttempt Verify(const QueuedJob& job) override;

 private:
  std::string program_;
  std::string assetsDir_;
  ChildLimits limits_;
};

// Sends each build id to the verifier of the longest prefix it starts with, else to the default.
class VerifierRoutes : public Verifier {
 public:
  explicit VerifierRoutes(std::shared_ptr<Verifier> fallback) : fallback_(std::move(fallback)) {}
  void Route(std::string buildIdPrefix, std::shared_ptr<Verifier> verifier);
  VerifyAttempt Verify(const QueuedJob& job) override;

 private:
  std::shared_ptr<Verifier> fallback_;
  std::vector<std::pair<std::string, std::shared_ptr<Verifier>>> routes_;
};

// The child's side: reads the replay from standard input, plays it, prints the result line.
int VerifyOneFromStdin(const std::string& assetsDir, std::int64_t maxFrames, std::size_t maxBytes);

}  // namespace server
