#pragma once
// The engine's log: every line goes to standard error, to the log file in the user data folder
// when one is open, and to the capture buffer while a test captures. Game code writes plain lines
// with Info; Warning and Error mark trouble (an error line fails the scene tests). Lines may come
// from worker threads (painters, synthesis); each is written whole, and as one line: control
// characters in it (newline, carriage return, escape, ...) are written as \n, \r, \x1b; the
// capture keeps the text as given.

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  Log();
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Opens (appending) the log file; a file that cannot be opened is reported once and skipped.
  void OpenFile(const std::string& path);
  void SetEchoToStderr(bool echo) { echoToStderr_ = echo; }

  // Tests: keep every line from now on in memory.
  void StartCapture() { capturing_ = true; captured_.clear(); }
  void StopCapture() { capturing_ = false; }
  const std::vector<LogLine>& Captured() const { return captured_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  bool HasErrors() const;
  void ClearCapture() { captured_.clear(); }

 private:
  bool echoToStderr_ = true;
  bool capturing_ = false;
  std::vector<LogLine> captured_;
  std::FILE* file_ = nullptr;
  std::mutex writing_;
};

// `text` with its control characters but the tab written as escapes, as the log writes it.
std::string EscapeControls(std::string_view text);

// The log used by code that has no engine at hand (static helpers, loaders). Shells and tests
// point it at their engine's log; by default it is a process-wide log that writes to stderr.
Log& DefaultLog();
void SetDefaultLog(Log* log);

}  // namespace engine
