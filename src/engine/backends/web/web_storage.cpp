/*
 * Starts a copy to IndexedDB through functions the page puts on Module; without them nothing is
 * copied and both counts read 0.
 */
#include "engine/backends/web/web_storage.h"

#include <emscripten/emscripten.h>

namespace engine {

namespace {

EM_JS(void, sw_storage_sync, (), {
  if (Module.steelwaveSync) Module.steelwaveSync();
});

EM_JS(int, sw_storage_count, (int failures), {
  var sync = Module.steelwaveSyncState;
  if (!sync) return 0;
  return failures ? sync.failures : sync.started;
});

}  // namespace

void SyncWebStorage() { sw_storage_sync(); }
int WebStorageSyncs() { return sw_storage_count(0); }
int WebStorageSyncFailures() { return sw_storage_count(1); }

bool WebPreferencesStore::Flush() {
  // Asked before Flush writes the changes out; an unchanged or unwritten file starts no copy.
  const bool changed = file_.HasPendingChanges();
  const bool written = file_.Flush();
  if (written && changed) SyncWebStorage();
  return written;
}

}  // namespace engine
