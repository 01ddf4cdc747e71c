// The game-services server's costs, each printed beside its goal: board reads with a million
// players on SQLite (p50 and p99 of one read, goal p99 under 10 ms), submissions taken in through
// the HTTP API on loopback per second, and replay verification speed in simulated seconds per CPU
// second (goal: 200 times real time per core for a typical match), counting the CPU time of the
// whole process (with the threads the game's start uses) and of the simulation's own thread.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/store/data_folders.h"
#include "server/api_server.h"
#include "server/crypto.h"
#include "server/replay_run.h"
#include "server/submission.h"

namespace {

constexpr std::int64_t kPlayers = 1'000'000;
constexpr double kBoardP99GoalMs = 10.0;
constexpr double kVerifyGoal = 200.0;

const std::string kGolden = std::string(STEELWAVE_SOURCE_DIR) + "/tests/harness/bot/golden/forest_match.json";

// A fresh folder for the databases, removed at exit (the million players take some 370 MB).
std::string Folder() {
  struct Scratch {
    std::string path;
    ~Scratch() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Scratch folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "steelwave-server-bench-XXXXXX").string();
    return Scratch{::mkdtemp(pattern.data()) ? pattern : std::string()};
  }();
  return folder.path;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

double CpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

server::Store& MillionPlayers() {
  static std::unique_ptr<server::Store> store = [] {
    auto s = server::OpenStore(server::OpenSqlite(Folder() + "/board.db"));
    const auto started = std::chrono::steady_clock::now();
    std::mt19937_64 random(7);
    s->LoadVerifiedBests(
        kPlayers,
        [&](std::int64_t i, server::PlayerRecord& p, std::int64_t& score) {
          char id[17];
          std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(i));
          p.id = id;
          p.name = "Player " + std::to_string(i);
          p.nameKey = "player " + std::to_string(i);
          p.salt = "00";
          p.secretHash = "00";
          // Kill scores in steps of 100, most of them low, as a real board has them.
          score = 100 * std::int64_t(std::min(400.0, std::exponential_distribution<double>(0.08)(random)));
        },
        "ArenaForest", 1);
    std::printf("Made %lld players in one transaction in %.1f s\n", static_cast<long long>(kPlayers),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return s;
  }();
  return *store;
}

void BM_BoardReadOfAMillionPlayers(benchmark::State& state) {
  server::Store& store = MillionPlayers();
  std::mt19937_64 random(11);
  std::vector<double> ms;
  for (auto _ : state) {
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(random() % kPlayers));
    const auto started = std::chrono::steady_clock::now();
    const server::Board board = store.ReadBoard(state.range(0) ? "all" : "ArenaForest", 10, id, 2);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    benchmark::DoNotOptimize(board);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  state.counters["goal_p99_ms"] = kBoardP99GoalMs;
}
BENCHMARK(BM_BoardReadOfAMillionPlayers)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMillisecond);

// One player's submissions of the golden match, over HTTP on loopback, validated and queued.
void BM_SubmissionsTakenIn(benchmark::State& state) {
  auto store = server::OpenStore(server::OpenSqlite(Folder() + "/submissions.db"));
  server::Metrics metrics;
  server::ApiOptions options;
  options.scratchDir = Folder();
  options.nowMs = [] { return std::int64_t(1); };
  options.submissionsPerPlayerPerHour = 1 << 30;
  options.submissionsPerAddressPerHour = 1 << 30;
  server::ApiServer api(*store, metrics, options);
  const int port = api.Bind("127.0.0.1", 0);
  std::thread serving([&] { api.Serve(); });
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  const auto signedUp = client.Post("/v1/players", "", "application/json");
  const nlohmann::json me = nlohmann::json::parse(signedUp->body);
  const httplib::Headers auth = {
      {"Authorization", "Bearer " + me["playerId"].get<std::string>() + "." + me["secret"].get<std::string>()}};
  const nlohmann::json replay = nlohmann::json::parse(ReadText(kGolden));
  const std::string body =
      nlohmann::json{{"buildId", "bench"}, {"arena", "ArenaForest"}, {"claimed", replay["outcome"]}, {"replay", replay}}.dump();
  int refused = 0;
  for (auto _ : state) {
    const auto res = client.Post("/v1/submissions", auth, body, "application/json");
    if (!res || res->status != 202) ++refused;
  }
  api.Stop();
  serving.join();
  state.SetItemsProcessed(state.iterations());
  state.counters["refused"] = refused;
  state.counters["replay_kb"] = double(body.size()) / 1024.0;
}
BENCHMARK(BM_SubmissionsTakenIn)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

// The golden match played as the verifier plays it (in this process, one at a time).
void BM_VerifyAGoldenMatch(benchmark::State& state) {
  content::bot::InputRecording recording;
  std::string error;
  if (!server::ReadReplayText(ReadText(kGolden), Folder(), recording, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string assets = std::string(STEELWAVE_SOURCE_DIR) + "/assets";
  // What a replay costs before its first frame: the game's content built from scratch, much of
  // it (sounds, pictures) on worker threads.
  const double beforeStart = CpuSeconds();
  server::RunReplay(recording, assets, 1);
  const double start = CpuSeconds() - beforeStart;
  double simulated = 0;
  double cpu = 0;
  double simulationThread = 0;
  bool reached = true;
  for (auto _ : state) {
    const double before = CpuSeconds();
    const double threadBefore = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const server::ReplayRun run = server::RunReplay(recording, assets, recording.frames);
    simulationThread += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    cpu += CpuSeconds() - before;
    simulated += double(run.framesRun) * recording.frameTime;
    reached = reached && run.finished && run.outcome == recording.outcome;
  }
  state.counters["match_s"] = double(recording.frames) * recording.frameTime;
  state.counters["sim_s_per_cpu_s"] = simulated / cpu;
  state.counters["start_cpu_s"] = start;
  state.counters["sim_s_per_cpu_s_of_its_thread"] = simulated / simulationThread;
  state.counters["goal"] = kVerifyGoal;
  state.counters["reached_outcome"] = reached ? 1 : 0;
}
BENCHMARK(BM_VerifyAGoldenMatch)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
