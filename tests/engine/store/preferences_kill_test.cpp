// A writer through the preferences store killed with SIGKILL at random moments: after every kill
// the file holds the values of the write that was cut short or of the last one before it, never a
// torn mixture, and never nothing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/file_ops.h"
#include "engine/store/file_preferences_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 300;
// On a busy machine every write is slower; past this the test settles for fewer rounds.
constexpr auto kTimeBudget = std::chrono::seconds(12);
constexpr int kMinRounds = 100;
// A record of the size the game writes, so that a round costs little more than a fork.
constexpr std::size_t kPayloadBytes = 8 * 1024;

std::string Payload(int version) {
  return std::string(kPayloadBytes, char('a' + version % 26)) + std::to_string(version);
}

// The real file system without syncs: a killed process loses nothing the kernel already has, so
// syncing only makes each write slower (and on a busy disk, far slower) without changing what
// a kill can leave behind.
class UnsyncedFileOps : public FileOps {
 public:
  bool Sync(int) override { return true; }
  bool SyncDirectory(const std::string&) override { return true; }
};

// Runs in the forked child: one write of `version` through a store of its own, then exits.
[[noreturn]] void WriteVersion(const std::string& dataDir, int version) {
  Log quiet;
  quiet.SetEchoToStderr(false);
  UnsyncedFileOps ops;
  FilePreferencesStore store(dataDir, ops, &quiet);
  store.SetString("SavedData", Payload(version));
  store.SetInt("Version", version);
  ::_exit(store.Flush() ? 0 : 1);
}

pid_t StartWriter(const std::string& dataDir, int version) {
  const pid_t child = ::fork();
  if (child == 0) WriteVersion(dataDir, version);
  return child;
}

// The version the file holds, or -1 when it is not a whole file of one version.
int VersionInFile(const std::string& path) {
  const nlohmann::json file = nlohmann::json::parse(testing::ReadFile(path), nullptr, false);
  if (!file.is_object() || file.size() != 2 || !file["Version"].is_number_integer()) return -1;
  const int version = file["Version"].get<int>();
  return file["SavedData"] == Payload(version) ? version : -1;
}

TEST(PreferencesKillTest, AWriterKilledAtRandomMomentsLeavesTheOldOrTheNewFile) {
  const testing::TempDir dir;
  const std::string path = dir / FilePreferencesStore::kFileName;

  // How long one whole write over an existing file takes here (the median of a few), so that
  // the kills fall across all of it.
  std::vector<std::chrono::microseconds> writes;
  for (int version = 0; version < 5; ++version) {
    const auto started = Clock::now();
    const pid_t writer = StartWriter(dir.path(), version);
    ASSERT_GT(writer, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (version > 0)
      writes.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started));
    ASSERT_EQ(VersionInFile(path), version);
  }
  std::sort(writes.begin(), writes.end());
  const std::chrono::microseconds wholeWrite = writes[writes.size() / 2];

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Kills fall anywhere up to `span` after the start. A busy machine makes writes slower or faster
  // than they were measured, so the span follows what the rounds show: a kill that came after the
  // write had finished shortens it, one that came before lengthens it.
  double span = double(wholeWrite.count()) * 1.5;

  int version = 4;
  int status = 0;
  int rounds = 0;
  int killed = 0;
  int keptOld = 0;
  int tookNew = 0;
  const auto loopStarted = Clock::now();
  for (; rounds < kRounds; ++rounds) {
    if (rounds >= kMinRounds && Clock::now() - loopStarted > kTimeBudget) break;
    const int next = version + 1;
    const pid_t child = StartWriter(dir.path(), next);
    ASSERT_GT(child, 0);
    std::uniform_int_distribution<long> delay(0, std::max(1L, long(span)));
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) ++killed;

    const int found = VersionInFile(path);
    ASSERT_TRUE(found == version || found == next)
        << "round " << rounds << ": the file holds version " << found << ", expected " << version
        << " or " << next;
    if (found == next) {
      ++tookNew;
      version = next;
      span *= 0.9;
    } else {
      ++keptOld;
      span *= 1.1;
    }
  }
  // The kills must have landed both before and after the new file took the old one's place.
  EXPECT_GT(killed, rounds / 10);
  EXPECT_GT(keptOld, rounds / 20);
  EXPECT_GT(tookNew, rounds / 20);
  std::printf("%d rounds: %d writers killed, %d kept the old file, %d left the new one (one write %ld us)\n",
              rounds, killed, keptOld, tookNew, long(wholeWrite.count()));
}

}  // namespace
}  // namespace engine
