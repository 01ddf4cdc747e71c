#pragma once
// Saves that outlast the page: the preferences file lives in a folder the page mounts on
// IndexedDB (IDBFS, loaded before the game starts by web/pre.js). The browser keeps only what
// is copied back to IndexedDB, so every flush that wrote the file is followed by a copy, and the
// shell asks for one when the page is hidden or left.

#include <string>

#include "engine/store/file_preferences_store.h"

namespace engine {

// The mounted folder (see web/pre.js).
inline constexpr const char* kWebDataDir = "/steelwave";

// Starts copying the mounted folder to IndexedDB; a copy asked for while one runs follows it.
void SyncWebStorage();
// Copies started so far and copies that failed, for the status hook.
int WebStorageSyncs();
int WebStorageSyncFailures();

class WebPreferencesStore : public PreferencesStore {
 public:
  explicit WebPreferencesStore(std::string dataDir = kWebDataDir) : file_(std::move(dataDir)) {}

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
    return file_.GetString(key, defaultValue);
  }
  void SetString(std::string_view key, std::string_view value) override { file_.SetString(key, value); }
  int GetInt(std::string_view key, int defaultValue = 0) const override { return file_.GetInt(key, defaultValue); }
  void SetInt(std::string_view key, int value) override { file_.SetInt(key, value); }
  bool HasKey(std::string_view key) const override { return file_.HasKey(key); }
  void DeleteKey(std::string_view key) override { file_.DeleteKey(key); }
  void DeleteAll() override { file_.DeleteAll(); }
  std::string SetAside(std::string_view key) override { return file_.SetAside(key); }
  // Writes the file as on the desktop, then copies it to IndexedDB when it changed.
  bool Flush() override;

 private:
  FilePreferencesStore file_;
};

}  // namespace engine
