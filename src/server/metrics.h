#pragma once
// Counters the server keeps while it runs, written out in Prometheus' text format with the
// store's own counts (players, submissions by status, queue depth).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "server/store.h"

namespace server {

class Metrics {
 public:
  void Request(const std::string& route, int status);
  void Verified(bool accepted, std::int64_t micros);
  void VerifierFailed();
  std::string Text(const StoreCounts& counts) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::int64_t> requests_;
  std::int64_t accepted_ = 0;
  std::int64_t refused_ = 0;
  std::int64_t verifierFailures_ = 0;
  std::int64_t verifyMicros_ = 0;
};

}  // namespace server
