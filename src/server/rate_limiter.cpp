/*
 * Keeps one window per key under a mutex, restarting it once over.
 */
#include "server/rate_limiter.h"

namespace server {

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(key);
  if (found == windows_.end()) {
    if (windows_.size() >= maxKeys_) {
      std::erase_if(windows_, [&](const auto& entry) { return nowMs - entry.second.startMs >= windowMs_; });
      if (windows_.size() >= maxKeys_) return false;
    }
    found = windows_.emplace(key, Window{nowMs, 0}).first;
  }
  Window& w = found->second;
  // With windowMs_ at 1000, a window begun at 5000 still counts at 5999 and starts afresh at 6000.
  if (nowMs - w.startMs >= windowMs_) w = {nowMs, 0};
  if (w.count >= perWindow_) return false;
  ++w.count;
  return true;
}

}  // namespace server
