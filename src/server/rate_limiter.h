#pragma once
// Counts events per key in fixed windows (an hour of sign-ups per address) in this process's
// memory, with a bounded number of keys: when full, windows that have ended are dropped first,
// and a key that finds no room is refused rather than forgetting the others.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
 public:
  RateLimiter(int perWindow, std::int64_t windowMs, std::size_t maxKeys = 100000)
      : perWindow_(perWindow), windowMs_(windowMs), maxKeys_(maxKeys) {}

  // Counts one event for the key; false when the key has used up its window.
  bool Allow(const std::string& key, std::int64_t nowMs);

 private:
  struct Window {
    std::int64_t startMs = 0;
    int count = 0;
  };
  const int perWindow_;
  const std::int64_t windowMs_;
  const std::size_t maxKeys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
};

}  // namespace server
