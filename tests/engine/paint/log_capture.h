#pragma once
// Points the default log at a quiet capturing log for the life of a test scope.

#include "engine/core/log.h"

namespace engine::testing {

class LogCapture {
 public:
  LogCapture() {
    log_.SetEchoToStderr(false);
    log_.StartCapture();
    SetDefaultLog(&log_);
  }
  ~LogCapture() { SetDefaultLog(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const Log& log() const { return log_; }

 private:
  Log log_;
};

}  // namespace engine::testing
