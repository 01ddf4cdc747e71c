// Entry point of `steelwave-server`: the game-services API on one address, verification workers
// fed from the database's queue, or (--verify-one) the child that plays one replay.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/store/data_folders.h"
#include "server/api_server.h"
#include "server/privileges.h"
#include "server/server_options.h"
#include "server/verifier.h"
#include "server/verify_workers.h"

namespace {

// Called from more than one thread; the lock keeps each line whole. The time is taken before the
// lock, so neighbouring lines can be slightly out of order.
void Log(const std::string& line) {
  static std::mutex mutex;
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills our own struct, where gmtime would share a static one between threads.
  if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "%s %s\n", when, line.c_str());
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Host and process id, such as "box:4211", tell apart server processes that work on one database.
std::string WorkerName() {
  char host[256] = "";
  // One byte is held back so that a name cut short still ends in the zero the array was filled
  // with.
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string(host) + ":" + std::to_string(::getpid());
}

// A fresh private folder where replays are handed to the recording reader.
bool MakeScratch(const std::string& dir) {
  // A failed removal is not reported here: mkdir then finds the folder still there, fails, and
  // leaves the reason in errno for the caller.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return ::mkdir(dir.c_str(), 0700) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  server::ServerOptions options;
  std::string error;
  if (!server::ParseServerOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(server::ServerUsage().c_str(), stdout);
    return 0;
  }
  const std::string assetsDir = engine::FindAssetsDir(engine::ExecutablePath(), options.assetsDir);
  // The child leaves before the data folder, the change of user and the database, none of which it
  // needs.
  if (options.verifyOne) return server::VerifyOneFromStdin(assetsDir, options.maxFrames, options.maxReplayBytes);
  if (assetsDir.empty()) {
    std::fprintf(stderr, "The game's assets were not found; give --assets-dir\n");
    return 2;
  }

  const std::string dataDir = options.dataDir.empty() ? engine::DefaultDataDir() + "-server" : options.dataDir;
  std::error_code ec;
  // Asked before EnsureDirectory, after which the answer would be yes in either case. Only a
  // folder made by this start is passed on to be handed to the user.
  const bool existed = std::filesystem::exists(dataDir, ec);
  if (!engine::EnsureDirectory(dataDir)) {
    std::fprintf(stderr, "Cannot make the data folder %s\n", dataDir.c_str());
    return 1;
  }
  if (!server::DropPrivileges(options.user, options.allowRoot, existed ? std::string() : dataDir, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Made after the change of user, so that it belongs to the user the server goes on as.
  const std::string scratchDir = dataDir + "/scratch";
  if (!MakeScratch(scratchDir)) {
    std::fprintf(stderr, "Cannot make the folder %s: %s\n", scratchDir.c_str(), std::strerror(errno));
    return 1;
  }

  // SIGINT and SIGTERM are waited for by one thread; every other thread has them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before the first thread starts, since a thread inherits its creator's mask. A thread
  // with the signals unblocked could take one and end the process without the orderly stop below.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<server::Store> store;
  try {
    // PostgresDatabase connects in its constructor, so a wrong address or a refused login ends the
    // start here.
    store = server::OpenStore(options.database.empty() ? server::OpenSqlite(dataDir + "/steelwave.db")
                                                       : server::OpenPostgres(options.database));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  Log(std::string("Database: ") + (options.database.empty() ? "SQLite in " + dataDir : std::string("PostgreSQL")) +
      ", schema version " + std::to_string(server::LatestSchemaVersion()));

  server::Metrics metrics;
  server::ChildLimits limits;
  limits.maxFrames = options.maxFrames;
  server::VerifierRoutes verifier(
      std::make_shared<server::ChildProcessVerifier>(engine::ExecutablePath(), assetsDir, limits));
  server::WorkerOptions workerOptions;
  // A negative count asks for one worker per core; hardware_concurrency may answer 0 when it
  // cannot tell, hence the floor of 1. An explicit 0 is kept.
  workerOptions.count = options.workers >= 0 ? options.workers : int(std::max(1u, std::thread::hardware_concurrency()));
  workerOptions.name = WorkerName();
  workerOptions.nowMs = NowMs;
  workerOptions.log = Log;
  server::VerifyWorkers workers(*store, verifier, metrics, workerOptions);
  workers.Start();
  Log("Verifying replays with " + std::to_string(workerOptions.count) + " workers");

  std::unique_ptr<server::ApiServer> api;
  if (!options.noHttp) {
    server::ApiOptions apiOptions;
    apiOptions.limits.maxReplayBytes = options.maxReplayBytes;
    apiOptions.limits.maxFrames = options.maxFrames;
    apiOptions.webOrigin = options.webOrigin;
    apiOptions.behindProxy = options.behindProxy;
    apiOptions.scratchDir = scratchDir;
    apiOptions.nowMs = NowMs;
    apiOptions.log = Log;
    // Holds a reference to `workers`, which is declared before `api` and so is destroyed after it.
    apiOptions.submitted = [&workers] { workers.Wake(); };
    api = std::make_unique<server::ApiServer>(*store, metrics, apiOptions);
    // Gives back the port in use, which differs from the one asked for when that was 0.
    const int port = api->Bind(options.listen, options.port);
    if (port < 0) {
      std::fprintf(stderr, "Cannot listen on %s:%d\n", options.listen.c_str(), options.port);
      workers.Stop();
      return 1;
    }
    // Tests and scripts read the port from this line when they asked for any free one.
    std::printf("steelwave-server listening on http://%s:%d\n", options.listen.c_str(), port);
    // Stdout into a pipe is buffered in full, so without the flush a script would wait for this
    // line.
    std::fflush(stdout);
  }

  // An ordinary thread, not a signal handler, so it may lock, log and call Stop. It uses main's
  // locals by reference, which the join below keeps alive.
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    Log("Stopping on signal " + std::to_string(signal));
    if (api) api->Stop();
  });
  if (api) {
    api->Serve();
  }
  // With --no-http this join is what keeps the process running until a signal comes.
  waiter.join();
  // Stopped after the API, whose submissions wake the workers.
  workers.Stop();
  Log("Stopped");
  return 0;
}
