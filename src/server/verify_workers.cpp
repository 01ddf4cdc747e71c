/*
 * Each thread loops over claiming a job, having it verified and storing the verdict, and sleeps
 * only when a round found no work or threw. A counter guarded by the mutex records wake-ups, so
 * one that arrives while a worker is busy is not lost.
 */
#include "server/verify_workers.h"

#include <exception>

namespace server {

VerifyWorkers::VerifyWorkers(Store& store, Verifier& verifier, Metrics& metrics, WorkerOptions options)
    : store_(store), verifier_(verifier), metrics_(metrics), options_(std::move(options)) {
  if (!options_.log) options_.log = [](const std::string&) {};
}

void VerifyWorkers::Start() {
  stop_ = false;
  for (int i = 0; i < options_.count; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

void VerifyWorkers::Stop() {
  stop_ = true;
  wake_.notify_all();
  // Joining waits out a verification in progress. Clearing the list lets the destructor call Stop
  // again harmlessly.
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

void VerifyWorkers::Wake() {
  {
    std::lock_guard lock(mutex_);
    ++wakes_;
  }
  wake_.notify_one();
}

bool VerifyWorkers::RunOne(const std::string& worker) {
  std::optional<QueuedJob> job = store_.ClaimNext(worker, options_.nowMs(), options_.leaseMs);
  if (!job) return false;
  // With a maximum of 3, a job claimed with attempts at 3 is still verified, and at 4 it is
  // refused unplayed.
  if (job->attempts > options_.maxAttempts) {
    Verdict v;
    v.reason = "The replay could not be verified in " + std::to_string(options_.maxAttempts) + " attempts.";
    store_.Finish(*job, v, options_.nowMs());
    metrics_.Verified(false, 0);
    return true;
  }
  // The lease should outlast this call, or another worker may claim the same row; the defaults are
  // 10 minutes against 240 seconds.
  const VerifyAttempt attempt = verifier_.Verify(*job);
  if (!attempt.verdict) {
    // Left claimed: the lease brings it back to the queue, up to maxAttempts times.
    metrics_.VerifierFailed();
    options_.log("Submission " + job->id + " was not verified: " + attempt.failure);
    return true;
  }
  store_.Finish(*job, *attempt.verdict, options_.nowMs());
  metrics_.Verified(attempt.verdict->accepted, attempt.verdict->verifyMicros);
  options_.log("Submission " + job->id + (attempt.verdict->accepted ? " verified" : " refused: " + attempt.verdict->reason) +
               " (" + std::to_string(attempt.verdict->verifyMicros / 1000) + " ms)");
  return true;
}

void VerifyWorkers::Loop(int index) {
  const std::string worker = options_.name + "/" + std::to_string(index);
  while (!stop_) {
    // Read before looking at the queue: if Wake raises the count from 4 to 5 during RunOne, the
    // wait below returns at once.
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(mutex_);
      seen = wakes_;
    }
    bool worked = false;
    try {
      worked = RunOne(worker);
    } catch (const std::exception& error) {
      // The database went away for a moment: wait as when idle, then try again.
      options_.log(std::string("The verification queue could not be read: ") + error.what());
    }
    if (worked) continue;
    std::unique_lock lock(mutex_);
    // The timeout matters because submissions queued by other processes do not signal this
    // condition.
    wake_.wait_for(lock, options_.idlePoll, [&] { return stop_ || wakes_ != seen; });
  }
}

}  // namespace server
