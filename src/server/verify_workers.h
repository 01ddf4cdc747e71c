#pragma once
// Worker threads that take submissions from the queue in the database, verify them and settle
// them. Workers of several processes (on several machines) share one queue: each claim takes one
// row for one worker; a row whose worker died is claimed again once its lease runs out.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/metrics.h"
#include "server/store.h"
#include "server/verifier.h"

namespace server {

struct WorkerOptions {
  int count = 1;
  std::string name = "worker";  // host and process, so that a claim tells where it runs
  std::chrono::milliseconds idlePoll{500};
  std::int64_t leaseMs = 10 * 60 * 1000;
  // A submission claimed this often without a verdict is refused.
  int maxAttempts = 3;
  std::function<std::int64_t()> nowMs;
  std::function<void(const std::string&)> log;
};

class VerifyWorkers {
 public:
  VerifyWorkers(Store& store, Verifier& verifier, Metrics& metrics, WorkerOptions options);
  ~VerifyWorkers() { Stop(); }

  void Start();
  // Finishes the replays being verified, then stops.
  void Stop();
  // A submission was queued by this process: an idle worker looks at once.
  void Wake();

  // Claims and settles one submission on the calling thread; false when the queue was empty.
  bool RunOne(const std::string& worker);

 private:
  void Loop(int index);

  Store& store_;
  Verifier& verifier_;
  Metrics& metrics_;
  WorkerOptions options_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::uint64_t wakes_ = 0;
  std::vector<std::thread> threads_;
};

}  // namespace server
