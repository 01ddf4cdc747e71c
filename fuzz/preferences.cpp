// The preferences file as the game reads it at start. Whatever the file holds, the store opens
// (a damaged file is moved aside), and the file it then writes reads back and is written again
// byte for byte: nothing that was read is lost on the way.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/store/file_preferences_store.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  static const std::string dir = fuzz::ScratchDir() + "/preferences";
  fuzz::ClearDir(dir);
  fuzz::WriteFile(dir + "/" + engine::FilePreferencesStore::kFileName, data, size);

  const std::string first = OpenAndRewrite(dir);
  const std::string second = OpenAndRewrite(dir);
  fuzz::Check(first == second, "the preferences file changed when read and written again");
  return 0;
}
