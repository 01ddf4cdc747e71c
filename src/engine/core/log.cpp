/*
 * Sends each written line to up to three places under one lock: standard error, the open file and
 * the capture buffer. Contains, Count and HasErrors search that buffer alone, so they know nothing
 * of lines written while capture was off.
 */
#include "engine/core/log.h"

namespace engine {

namespace {
Log* gDefault = nullptr;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
  // A dying default log takes itself out, so DefaultLog falls back to the process log.
  if (gDefault == this) gDefault = nullptr;
}

void Log::Write(LogLevel level, std::string_view text) {
  const std::lock_guard<std::mutex> lock(writing_);
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  if (echoToStderr_) std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
  if (file_) {
    std::fprintf(file_, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
    std::fflush(file_);
  }
  if (capturing_) captured_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  // file_ is null here, so the warning skips the file branch of Write.
  if (!file_) Write(LogLevel::Warning, "Log file could not be opened: " + path);
}

bool Log::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) const {
  int n = 0;
  for (const auto& line : captured_)
    if (line.text.find(fragment) != std::string::npos) ++n;
  return n;
}

bool Log::HasErrors() const {
  for (const auto& line : captured_)
    if (line.level == LogLevel::Error) return true;
  return false;
}

Log& DefaultLog() {
  static Log processLog;
  return gDefault ? *gDefault : processLog;
}

void SetDefaultLog(Log* log) { gDefault = log; }

}  // namespace engine
