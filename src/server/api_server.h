#pragma once
// The game-services HTTP API over the store: anonymous sign-in, display names, match submission,
// submission status, the boards, health and metrics. JSON bodies; errors as
// {"error": code, "message": words}. Secrets and replays never reach the log.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/metrics.h"
#include "server/rate_limiter.h"
#include "server/store.h"
#include "server/submission.h"

namespace httplib {
class Server;
}

namespace server {

struct ApiOptions {
  SubmissionLimits limits;
  // The only origin a browser may call the API from (empty: none).
  std::string webOrigin;
  // Behind a reverse proxy every connection comes from the proxy: the caller's address is the
  // last one the proxy added to X-Forwarded-For.
  bool behindProxy = false;
  int submissionsPerPlayerPerHour = 60;
  int submissionsPerAddressPerHour = 240;
  int signUpsPerAddressPerHour = 30;
  int threads = 16;
  std::string scratchDir;  // private folder for replays being read
  std::function<std::int64_t()> nowMs;
  std::function<void(const std::string&)> log;
  std::function<void()> submitted;  // a submission was queued
};

class ApiServer {
 public:
  ApiServer(Store& store, Metrics& metrics, ApiOptions options);
  ~ApiServer();

  // Binds to host:port (0: any free port); returns the port, or -1 when it cannot bind.
  int Bind(const std::string& host, int port);
  // Serves until Stop; call after Bind.
  bool Serve();
  void Stop();
  bool running() const;

 private:
  struct Routes;
  Store& store_;
  Metrics& metrics_;
  ApiOptions options_;
  RateLimiter signUps_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace server
