// Runs inside the game's script before main: the device's language for the game's language
// choice, and the saves folder mounted on IndexedDB and filled from it before the game reads it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var tag = (typeof navigator === 'object' && navigator.language) || 'en-US';
  ENV.LANG = tag.replace(/-/g, '_') + '.UTF-8';
  // Storage the browser may evict under pressure unless the site is allowed to keep it.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  FS.mkdir('/steelwave');
  FS.mount(IDBFS, {}, '/steelwave');
  addRunDependency('steelwave-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saves could not be read from browser storage: ' + err);
    removeRunDependency('steelwave-saves');
  });
});

// Copies the saves folder back to IndexedDB; asked for again while copying, it copies once more
// afterwards so the last change is never lost.
Module.steelwaveSyncState = { started: 0, failures: 0, running: false, again: false };
Module.steelwaveSync = function () {
  var state = Module.steelwaveSyncState;
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  state.started++;
  FS.syncfs(false, function (err) {
    state.running = false;
    if (err) {
      state.failures++;
      console.warn('Saves could not be written to browser storage: ' + err);
    }
    if (state.again) {
      state.again = false;
      Module.steelwaveSync();
    }
  });
};
