/*
 * Keeps a preferences store attached to the engine and flushes it on focus loss, pause and
 * shutdown. Of and Install look for an existing system before adding one, so later calls reuse it.
 */
#include "engine/store/preferences.h"

#include "engine/store/memory_preferences_store.h"

namespace engine {

Preferences::Preferences(std::unique_ptr<PreferencesStore> store) : store_(std::move(store)) {}

PreferencesStore& Preferences::Of(Engine& engine) {
  if (Preferences* prefs = engine.GetSystem<Preferences>()) return prefs->store();
  return engine.AddSystem<Preferences>(std::make_unique<MemoryPreferencesStore>())->store();
}

PreferencesStore& Preferences::Install(Engine& engine, std::unique_ptr<PreferencesStore> store) {
  if (Preferences* prefs = engine.GetSystem<Preferences>()) {
    // The old store is destroyed here, so references to it from earlier Of calls must not be used
    // afterwards.
    prefs->store_ = std::move(store);
    return prefs->store();
  }
  return engine.AddSystem<Preferences>(std::move(store))->store();
}

void Preferences::ApplicationFocus(Engine&, bool hasFocus) {
  if (!hasFocus) store_->Flush();
}

void Preferences::ApplicationPause(Engine&, bool paused) {
  if (paused) store_->Flush();
}

void Preferences::Shutdown(Engine&) { store_->Flush(); }

}  // namespace engine
