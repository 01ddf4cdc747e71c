#pragma once
// The key-value store of everything that outlives a run (the saved record, the gold total, the
// language). Game code reads and writes it on the main thread; values become permanent at Flush,
// which the engine also calls when the application is paused, loses focus or exits.

#include <string>
#include <string_view>

namespace engine {

class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;

  // A key holds either a string or an int; asking for the other kind gives the default.
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Moves a value the game cannot read out of the way: a copy goes to a side file next to the
  // store's own (`<key>.damaged-<n>` in the data folder), then the key is deleted. Returns where
  // the copy went; an empty string when the key holds nothing, or, after one log line, when no
  // copy could be made (the key then stays).
  virtual std::string SetAside(std::string_view key) = 0;

  // Writes pending changes to permanent storage. Returns false (after one log line) when that
  // failed; the values stay in memory and the next Flush tries again.
  virtual bool Flush() = 0;
};

}  // namespace engine
