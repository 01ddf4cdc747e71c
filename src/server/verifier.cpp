/*
 * Both ends of a conversation between the server and a short-lived child of itself. The parent
 * forks, runs its program again with a verifying flag, feeds the replay through one pipe and
 * gathers the answer from another until the child closes it or time runs out. The child reads to
 * end of file, plays the recording and prints one JSON object, either a refusal or the figures of
 * the run. Back in the parent, those figures go through the judging function, while exit status
 * and signals decide the cases that left no answer. A refusal is a verdict and final; an empty
 * verdict means the job may be tried again.
 */
#include "server/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/store/json_limits.h"
#include "server/submission.h"

namespace server {

namespace {

std::string Describe(const ClaimedResult& r) {
  return "kills " + std::to_string(r.kills) + ", style " + std::to_string(r.style) + ", coins " +
         std::to_string(r.coins) + ", " + std::to_string(r.frames) + " frames";
}

Verdict Refused(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

// Leaves -1 behind, so closing twice is harmless and cannot hit a descriptor that another thread
// has since been given the same number for. The polling loop also reads -1 as "this end is done".
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// The checks run from the broadest cause to the narrowest, so the reason names the first thing
// that went wrong. The replayed figures are stored in the verdict only when the run got as far as
// the comparison.
Verdict Judge(const QueuedJob& job, const ReplayRun& run) {
  if (!run.error.empty()) return Refused("The replay could not be played: " + run.error + ".");
  if (!run.finished)
    return Refused("The replay did not reach its game over in " + std::to_string(run.framesRun) + " frames.");
  if (run.scene != job.arena) return Refused("The replay was played in " + run.scene + ", not in " + job.arena + ".");
  const ClaimedResult replayed{run.outcome.kills, run.outcome.style, run.outcome.coins, run.outcome.frames};
  Verdict v;
  v.replayed = replayed;
  if (replayed == job.claimed) {
    v.accepted = true;
  } else {
    v.reason = "The replay reached " + Describe(replayed) + "; the claim was " + Describe(job.claimed) + ".";
  }
  return v;
}

// Ignoring the signal applies to the whole process, not just this object; a write to a dead child
// then returns EPIPE, which the loop in Verify handles.
ChildProcessVerifier::ChildProcessVerifier(std::string program, std::string assetsDir, ChildLimits limits)
    : program_(std::move(program)), assetsDir_(std::move(assetsDir)), limits_(limits) {
  // A child that dies before reading its whole replay must not take the server with it.
  ::signal(SIGPIPE, SIG_IGN);
}

VerifyAttempt ChildProcessVerifier::Verify(const QueuedJob& job) {
  const auto started = std::chrono::steady_clock::now();
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  // Close-on-exec keeps these ends out of children that other threads start at the same moment; a
  // stray copy of the write end would hold back the end of file this child waits for.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    CloseFd(in[0]);
    CloseFd(in[1]);
    return {std::nullopt, std::string("no pipe for the verifier: ") + std::strerror(errno)};
  }
  // Everything the child needs is made before fork: between fork and exec only system calls.
  const std::string frames = std::to_string(limits_.maxFrames);
  // One byte above the real size, so the child's own limit cannot refuse a replay the server
  // already took: 1000 bytes are sent with a limit of 1001.
  const std::string bytes = std::to_string(job.replay.size() + 1);
  std::vector<std::string> args = {program_,  "--verify-one", "--assets-dir", assetsDir_, "--max-frames",
                                   frames,    "--max-replay-bytes", bytes};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which must stay unchanged until exec.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The soft limit raises SIGXCPU and the hard one, five seconds later, SIGKILL: 120 and 125 with
  // the defaults.
  const rlimit cpu{rlim_t(limits_.cpuSeconds), rlim_t(limits_.cpuSeconds + 5)};
  const rlimit memory{rlim_t(limits_.memoryBytes), rlim_t(limits_.memoryBytes)};
  // The address sanitizer reserves far more address space than any limit would allow.
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kLimitMemory = false;
#elif defined(__has_feature)
  constexpr bool kLimitMemory = !__has_feature(address_sanitizer);
#else
  constexpr bool kLimitMemory = true;
#endif

  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int* fd : {&in[0], &in[1], &out[0], &out[1]}) CloseFd(*fd);
    return {std::nullopt, std::string("cannot start the verifier: ") + std::strerror(errno)};
  }
  if (pid == 0) {
    // A group of its own, so that a child that runs away is stopped with whatever it started.
    ::setpgid(0, 0);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close_range(3, ~0U, 0);
    ::setrlimit(RLIMIT_CPU, &cpu);
    if (kLimitMemory) ::setrlimit(RLIMIT_AS, &memory);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // Set on both sides, so that the group exists whichever runs first.
  ::setpgid(pid, pid);
  // The parent must drop the child's ends: while it held the output's write end itself, reading
  // would never come to end of file.
  CloseFd(in[0]);
  CloseFd(out[1]);

  const auto deadline = started + limits_.wallTime;
  std::size_t written = 0;
  std::string answer;
  bool timedOut = false;
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  // Writing and reading take turns in one loop, because a child blocked on a full output pipe
  // while the parent is blocked on a full input pipe would stall both.
  while (out[0] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    // A closed input drops out of the poll and its revents stay zero. An interrupted poll also
    // leaves both at zero, so the round does nothing and the deadline is checked again.
    const int n = ::poll(fds, in[1] >= 0 ? 2 : 1, int(std::min<long long>(left.count(), 1000)));
    if (n < 0 && errno != EINTR) break;
    if (in[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w = ::write(in[1], job.replay.data() + written, job.replay.size() - written);
      if (w > 0) written += std::size_t(w);
      // A child that stopped reading early may still have an answer to give, so only the input is
      // closed and the loop goes on.
      if (w < 0 && errno != EAGAIN && errno != EINTR) CloseFd(in[1]);
      // Closing is what tells the child that the replay is complete.
      if (written == job.replay.size()) CloseFd(in[1]);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const ssize_t r = ::read(out[0], buffer, sizeof buffer);
      // Output past the cap is still read but dropped, so a chatty child neither fills memory nor
      // blocks on a full pipe.
      if (r > 0 && answer.size() < 65536)
        answer.append(buffer, std::size_t(r));
      else if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR))
        CloseFd(out[0]);
    }
  }
  CloseFd(in[1]);
  CloseFd(out[0]);
  if (timedOut) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();

  Verdict verdict;
  if (timedOut) {
    verdict = Refused("The replay took longer than " + std::to_string(limits_.wallTime.count()) + " s to verify.");
  } else if (WIFSIGNALED(status)) {
    verdict = WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL
                  ? Refused("The replay took more than " + std::to_string(limits_.cpuSeconds) + " s of CPU to verify.")
                  : Refused("The replay stopped the verifier (signal " + std::to_string(WTERMSIG(status)) + ").");
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
    return {std::nullopt, "the verifier " + program_ + " could not be started"};
  } else {
    nlohmann::json line;
    std::string problem;
    if (!engine::ParseJsonWithin(answer, line, problem) || !line.is_object())
      return {std::nullopt, "the verifier answered no result"};
    try {
      if (line.contains("refused")) {
        verdict = Refused(line.at("refused").get<std::string>());
      } else {
        // Fields read with at() are required, and a missing one throws and leaves the job without
        // a verdict; the others fall back to empty or zero.
        ReplayRun run;
        run.error = line.value("error", std::string());
        run.finished = line.at("finished").get<bool>();
        run.scene = line.value("scene", std::string());
        run.framesRun = line.value("framesRun", std::int64_t(0));
        run.outcome = {line.at("kills").get<int>(), line.at("style").get<int>(), line.at("coins").get<int>(),
                       line.at("frames").get<std::int64_t>()};
        verdict = Judge(job, run);
      }
    } catch (const nlohmann::json::exception&) {
      return {std::nullopt, "the verifier answered an unreadable result"};
    }
  }
  verdict.verifyMicros = micros;
  return {verdict, {}};
}

void VerifierRoutes::Route(std::string buildIdPrefix, std::shared_ptr<Verifier> verifier) {
  routes_.emplace_back(std::move(buildIdPrefix), std::move(verifier));
}

VerifyAttempt VerifierRoutes::Verify(const QueuedJob& job) {
  Verifier* chosen = fallback_.get();
  std::size_t longest = 0;
  for (const auto& [prefix, verifier] : routes_) {
    // With routes "a-" and "a-b-", build "a-b-7" goes to the second. Between equal prefixes the
    // later route wins, and an empty prefix replaces the fallback.
    if (job.buildId.starts_with(prefix) && prefix.size() >= longest) {
      chosen = verifier.get();
      longest = prefix.size();
    }
  }
  // Given as a refusal, not a failure, since trying again would find the same routes.
  if (!chosen) {
    Verdict v = Refused("No verifier takes build " + job.buildId + ".");
    return {v, {}};
  }
  return chosen->Verify(job);
}

int VerifyOneFromStdin(const std::string& assetsDir, std::int64_t maxFrames, std::size_t maxBytes) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, std::size_t(n));
    // Reading stops at the first chunk that passes the limit, so the text exceeds it by less than
    // one buffer.
    if (text.size() > maxBytes) break;
  }
  nlohmann::json line;
  std::error_code ec;
  std::string scratch = (std::filesystem::temp_directory_path(ec) / "steelwave-verify-XXXXXX").string();
  if (text.size() > maxBytes) {
    line = {{"refused", "The replay is larger than the server takes."}};
  } else if (!::mkdtemp(scratch.data())) {
    // Nothing goes to standard output here, so the parent finds no result and the job is not held
    // against the player.
    std::fprintf(stderr, "No scratch folder for the replay: %s\n", std::strerror(errno));
    return 1;
  } else {
    content::bot::InputRecording recording;
    std::string error;
    const bool read = ReadReplayText(text, scratch, recording, error);
    // The folder goes before the replay is played, so a run that is killed later leaves none
    // behind.
    std::filesystem::remove_all(scratch, ec);
    if (!read) {
      line = {{"refused", "The replay cannot be read: " + error}};
    } else {
      const ReplayRun run = RunReplay(recording, assetsDir, maxFrames);
      line = {{"finished", run.finished},       {"scene", run.scene},          {"kills", run.outcome.kills},
              {"style", run.outcome.style},     {"coins", run.outcome.coins},  {"frames", run.outcome.frames},
              {"framesRun", run.framesRun},     {"error", run.error}};
    }
  }
  // The parent parses the whole of standard output as one JSON value, so anything else printed
  // there would spoil the answer.
  std::cout << line.dump() << '\n' << std::flush;
  return 0;
}

}  // namespace server
