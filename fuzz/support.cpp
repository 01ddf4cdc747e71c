/*
 * Gives the fuzz targets a log and a scratch folder, each made on first use and then shared for
 * the life of the process, along with whole-file reads and writes. Setup and write errors go
 * through Fail, which aborts, so they end a run just as a failed Check does.
 */
#include "support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace fuzz {

namespace {

std::string MakeScratchDir() {
  // tools/fuzz hands every target a folder it removes afterwards: libFuzzer ends a run without
  // the exit handlers when it stops on time or on a crash.
  std::string base = "/tmp";
  // A variable that is set but empty counts as unset, so the search moves on to the next
  // candidate.
  if (const char* given = std::getenv("FUZZ_SCRATCH"); given && *given)
    base = given;
  else if (::access("/dev/shm", W_OK) == 0)
    base = "/dev/shm";
  else if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
    base = tmp;
  std::string pattern = base + "/steelwave-fuzz-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (!::mkdtemp(pattern.data())) Fail("cannot create a scratch folder under " + base);
  return pattern;
}

// Held by pointer and never deleted, so the name is still readable when RemoveScratch runs during
// exit.
std::string* gScratch = nullptr;

void RemoveScratch() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing inside an exit handler.
  if (gScratch) std::filesystem::remove_all(*gScratch, ec);
}

}  // namespace

bool Verbose() {
  const char* verbose = std::getenv("FUZZ_VERBOSE");
  return verbose && std::string_view(verbose) == "1";
}

engine::Log& QuietLog() {
  static engine::Log* log = [] {
    auto* quiet = new engine::Log;
    quiet->SetEchoToStderr(Verbose());
    engine::SetDefaultLog(quiet);
    return quiet;
  }();
  return *log;
}

const std::string& ScratchDir() {
  if (!gScratch) {
    gScratch = new std::string(MakeScratchDir());
    std::atexit(RemoveScratch);
  }
  return *gScratch;
}

void ClearDir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  if (!out) Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz target: %.*s\n", int(what.size()), what.data());
  std::abort();
}

}  // namespace fuzz
