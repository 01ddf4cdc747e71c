#pragma once
// What the fuzz targets share: a quiet log, a scratch folder for readers that take a path, and
// a way to report a broken promise as a crash, so that libFuzzer keeps the input that broke it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

namespace fuzz {

// A log that keeps nothing and prints nothing (FUZZ_VERBOSE=1 prints), installed as the default
// log on first use: millions of warning lines would cost more than the readers they come from.
engine::Log& QuietLog();
// Whether FUZZ_VERBOSE=1 asks for the readers' log lines on standard error.
bool Verbose();

// A fresh folder for this process under FUZZ_SCRATCH, else on tmpfs when there is one (fsync
// there is free); removed at a normal exit.
const std::string& ScratchDir();
// Removes everything inside `dir` (a link itself, never what it points to); creates it when missing.
void ClearDir(const std::string& dir);
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string ReadFile(const std::string& path);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Prints the broken promise and aborts.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

}  // namespace fuzz
