#pragma once
// The engine's preferences store as a system: game code reaches it with Preferences::Of(engine),
// and it is written to permanent storage when the application loses focus, goes to the
// background or closes. Shells install the file store of the data folder; tests and bots get an
// in-memory store when nothing was installed.

#include <memory>

#include "engine/core/engine.h"
#include "engine/store/preferences_store.h"

namespace engine {

class Preferences : public EngineSystem {
 public:
  explicit Preferences(std::unique_ptr<PreferencesStore> store);

  // The engine's store; an in-memory one is installed on first use when none was.
  static PreferencesStore& Of(Engine& engine);
  // Replaces the engine's store (shells, before the first scene opens).
  static PreferencesStore& Install(Engine& engine, std::unique_ptr<PreferencesStore> store);

  PreferencesStore& store() { return *store_; }

  void ApplicationFocus(Engine&, bool hasFocus) override;
  void ApplicationPause(Engine&, bool paused) override;
  void Shutdown(Engine&) override;

 private:
  std::unique_ptr<PreferencesStore> store_;
};

}  // namespace engine
