// The preferences file as the game reads it at start. Whatever the file holds, the store opens
// (a damaged file is moved aside, one with a member too deep or too large is copied aside); when
// it was read whole, every member it held is still in the file the store writes, and that file
// reads back and is written again byte for byte.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/file_preferences_store.h"
#include "engine/store/json_limits.h"
#include "support.h"

namespace {

// A key the game never uses, so that setting it marks the store changed without touching the
// values read from the file.
constexpr const char* kProbeKey = "fuzz.probe";

// Opens the store on the folder as it is, reads the keys the game reads, changes the probe key
// and writes the file; returns what was written.
std::string OpenAndRewrite(const std::string& dir) {
  engine::FilePreferencesStore store(dir, engine::SystemFileOps(), &fuzz::QuietLog());
  store.GetInt("GoldenCoinsAmount");
  store.GetString("SavedData");
  store.GetString("Language");
  store.DeleteKey(kProbeKey);
  store.SetString(kProbeKey, "written");
  fuzz::Check(store.Flush(), "the preferences could not be written to the scratch folder");
  return fuzz::ReadFile(store.FilePath());
}

// Whether the store moved the file aside: then the folder holds more than the file it wrote.
bool MovedAside(const std::string& dir) {
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) entries += entry.is_regular_file() ? 1 : 0;
  return entries > 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  static const std::string dir = fuzz::ScratchDir() + "/preferences";
  fuzz::ClearDir(dir);
  fuzz::WriteFile(dir + "/" + engine::FilePreferencesStore::kFileName, data, size);

  const std::string first = OpenAndRewrite(dir);
  nlohmann::json original;
  std::string problem;
  // Read as the store reads, within the nesting limit: a deep file is the store's to set aside.
  if (engine::ParseJsonWithin(fuzz::AsText(data, size), original, problem) && original.is_object() &&
      !MovedAside(dir)) {
    nlohmann::json rewritten;
    fuzz::Check(engine::ParseJsonWithin(first, rewritten, problem), "the store wrote a file it cannot read back");
    for (const auto& member : original.items())
      fuzz::Check(rewritten.contains(member.key()), "a member of the preferences file was lost when the store wrote it");
  }
  const std::string second = OpenAndRewrite(dir);
  fuzz::Check(first == second, "the preferences file changed when read and written again");
  return 0;
}
