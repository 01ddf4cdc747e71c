#include "engine/core/log.h"

#include <fcntl.h>
#include <unistd.h>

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

std::string EscapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view text) {
  // One line each, whatever names and values a line carries: a newline or an escape sequence in
  // a file name cannot forge another line or move the terminal's cursor.
  const std::string line = EscapeControls(text);
  const std::lock_guard<std::mutex> lock(writing_);
  if (echoToStderr_) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
  if (file_) {
    std::fprintf(file_, "%s%s\n", Prefix(level), line.c_str());
    std::fflush(file_);
  }
  if (capturing_) captured_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Closed on exec: a launched browser or helper must not inherit the log. Not through a link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd >= 0) {
    file_ = ::fdopen(fd, "a");
    if (!file_) ::close(fd);
  }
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
