/*
 * Adds up events under one mutex while the server runs and writes them out together with the
 * store's counts in Prometheus' text format. The totals kept here start at zero with the process
 * and only grow, while the StoreCounts handed to Text are written as gauges. Text holds the same
 * mutex throughout, so the totals in one page belong to the same moment.
 */
#include "server/metrics.h"

#include <cstdio>

namespace server {

void Metrics::Request(const std::string& route, int status) {
  std::lock_guard lock(mutex_);
  // A new pair starts at 0. Pairs are never removed, so callers need to pass a limited set of
  // routes.
  ++requests_[{route, status}];
}

void Metrics::Verified(bool accepted, std::int64_t micros) {
  std::lock_guard lock(mutex_);
  // The conditional picks which member to increment; the time goes into one sum for both verdicts.
  ++(accepted ? accepted_ : refused_);
  verifyMicros_ += micros;
}

void Metrics::VerifierFailed() {
  std::lock_guard lock(mutex_);
  // Counted apart from the verdicts: a failure adds neither to the verification count nor to its
  // time.
  ++verifierFailures_;
}

std::string Metrics::Text(const StoreCounts& counts) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP steelwave_requests_total HTTP requests answered, by route and status.\n";
  out += "# TYPE steelwave_requests_total counter\n";
  for (const auto& [key, count] : requests_)
    out += "steelwave_requests_total{route=\"" + key.first + "\",code=\"" + std::to_string(key.second) + "\"} " +
           std::to_string(count) + "\n";
  out += "# HELP steelwave_players Players signed up.\n# TYPE steelwave_players gauge\n";
  out += "steelwave_players " + std::to_string(counts.players) + "\n";
  out += "# HELP steelwave_submissions Submissions kept, by status.\n# TYPE steelwave_submissions gauge\n";
  out += "steelwave_submissions{status=\"pending\"} " + std::to_string(counts.pending) + "\n";
  out += "steelwave_submissions{status=\"verifying\"} " + std::to_string(counts.verifying) + "\n";
  out += "steelwave_submissions{status=\"verified\"} " + std::to_string(counts.verified) + "\n";
  out += "steelwave_submissions{status=\"refused\"} " + std::to_string(counts.refused) + "\n";
  out += "# HELP steelwave_queue_depth Submissions waiting for a verifier.\n# TYPE steelwave_queue_depth gauge\n";
  out += "steelwave_queue_depth " + std::to_string(counts.pending) + "\n";
  out += "# HELP steelwave_verifications_total Replays verified by this process, by verdict.\n";
  out += "# TYPE steelwave_verifications_total counter\n";
  out += "steelwave_verifications_total{verdict=\"accepted\"} " + std::to_string(accepted_) + "\n";
  out += "steelwave_verifications_total{verdict=\"refused\"} " + std::to_string(refused_) + "\n";
  out += "steelwave_verifier_failures_total " + std::to_string(verifierFailures_) + "\n";
  char seconds[64];
  // Microseconds to seconds: 1500000 is written as 1.500000.
  std::snprintf(seconds, sizeof seconds, "%.6f", double(verifyMicros_) / 1e6);
  out += "# HELP steelwave_verification_seconds Wall time spent verifying replays.\n";
  out += "# TYPE steelwave_verification_seconds summary\n";
  out += std::string("steelwave_verification_seconds_sum ") + seconds + "\n";
  // Both verdicts, to match the sum above, so that sum divided by count is the mean time.
  out += "steelwave_verification_seconds_count " + std::to_string(accepted_ + refused_) + "\n";
  return out;
}

}  // namespace server
