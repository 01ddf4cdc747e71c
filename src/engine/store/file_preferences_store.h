#pragma once
// The desktop's preferences store: one JSON object in `preferences.json` in the user data folder,
// strings as JSON strings and ints as JSON integers. Loaded once when constructed; Flush rewrites
// the whole file atomically, and only when a value changed since the last successful write.
//
// Nothing here stops the game: a damaged or unreadable file is moved aside
// (`preferences.json.damaged-<n>`) and the store starts empty; a file with a member nested too
// deep or carried along past its share, or one over the size limit, is copied aside whole and its
// other members are read and written back; a number that is not an int is read as the nearest
// one, with a log line; a folder that cannot be written, or values past the size limit, keep the
// values in memory and the file as it was, with one log line per failed Flush.

#include <cstddef>
#include <string>

#include "engine/store/file_ops.h"
#include "engine/store/preference_values.h"
#include "engine/store/preferences_store.h"

namespace engine {

class Log;

class FilePreferencesStore : public PreferencesStore {
 public:
  static constexpr const char* kFileName = "preferences.json";
  // Far above anything the game stores; a larger file is taken for damaged and not read.
  static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
  // A larger file is still searched for the values it holds when it is at most this big.
  static constexpr std::size_t kMaxSalvagedFileBytes = std::size_t(16) << 20;

  // `dataDir` is created when missing. `ops` and `log` must outlive the store; a null `log` means
  // DefaultLog() at the time of each line.
  explicit FilePreferencesStore(std::string dataDir, FileOps& ops = SystemFileOps(),
                                Log* log = nullptr);

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
  void SetString(std::string_view key, std::string_view value) override;
  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;

  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  std::string SetAside(std::string_view key) override;
  bool Flush() override;

  const std::string& DataDir() const { return dataDir_; }
  const std::string& FilePath() const { return path_; }
  // Whether values changed since the last successful write (or the load).
  bool HasPendingChanges() const { return dirty_; }

 private:
  void Load();
  // Reads the file's bytes; when a member had to be left out, or the file is `oversized` (why,
  // or empty), copies the file aside whole and writes back what was read.
  void ReadKeeping(const std::string& bytes, const std::string& oversized);
  void MoveAside(const std::string& reason);
  Log& log() const;

  std::string dataDir_;
  std::string path_;
  FileOps& ops_;
  Log* log_;
  PreferenceValues values_;
  bool dirty_ = false;
};

}  // namespace engine
