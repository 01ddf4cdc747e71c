// Runs inside the game's script before main: the device's language for the game's language
// choice, and the saves folder mounted on IndexedDB and filled from it before the game reads it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var tag = (typeof navigator === 'object' && navigator.language) || 'en-US';
  ENV.LANG = tag.replace(/-/g, '_') + '.UTF-8';
  Module.steelwaveStorage.check();
  FS.mkdir('/steelwave');
  FS.mount(IDBFS, {}, '/steelwave');
  addRunDependency('steelwave-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Saves could not be read from browser storage: ' + err);
    removeRunDependency('steelwave-saves');
  });
});

// Whether the browser keeps the saves for good (null until it says). It is asked for only once
// the player has something to lose (the game calls requestPersistence): asked at the first visit,
// browsers refuse it or ask the player a question that makes no sense yet.
Module.steelwaveStorage = {
  persisted: null,
  check: function () {
    var self = Module.steelwaveStorage;
    if (!navigator.storage || !navigator.storage.persisted) {
      self.persisted = false;
      return;
    }
    navigator.storage.persisted().then(function (kept) { self.persisted = kept; }, function () { self.persisted = false; });
  },
  requestPersistence: function () {
    var self = Module.steelwaveStorage;
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then(function (kept) { self.persisted = kept; }, function () {});
  }
};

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
