// The page around the game: the save folder and the start of sound. The back
// gesture is in library.js.

// The save folder lives in IndexedDB. It is read in before main() starts,
// and written back (one IndexedDB transaction, so the folder there is always
// whole) right after a turn of the game in which a file there was synced,
// deleted or renamed: the preference store syncs every commit, then deletes
// its rollback journal. The commit reaches IndexedDB a moment after the
// frame that made it, together with the journal's removal.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('hb-save');
  FS.syncfs(true, function(err) {
    if (err) console.warn('save folder: ' + err);
    removeRunDependency('hb-save');
  });

  var running = false, again = false, due = false;
  var writeBack = function() {
    due = false;
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function(err) {
      if (err) console.warn('save folder: ' + err);
      running = false;
      Module.hbSaveWrites = (Module.hbSaveWrites || 0) + 1;
      if (again) { again = false; writeBack(); }
    });
  };
  var changed = function(path) {
    if (String(path).indexOf('/save/') !== 0 || due) return;
    due = true;
    setTimeout(writeBack, 0);
  };
  // fsync() of a file in memory reaches its stream's own fsync, if it has one.
  MEMFS.ops_table.file.stream.fsync = function(stream) { changed(stream.path); return 0; };
  ['unlink', 'rename'].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(path) {
      var result = original.apply(FS, arguments);
      changed(path);
      return result;
    };
  });
});

Module.onRuntimeInitialized = function() {
  Module.setStatus('');
  // Frames run from here on; tests read this.
  Module.hbStarted = performance.now();
};

// Browsers start sound only from a user's gesture, and touchstart is not one:
// the first touch that ends, click or key starts it.
(function() {
  if (typeof window === 'undefined') return;
  var events = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  var start = function() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    if (context.state !== 'running') return;  // resume() settles later; the next gesture checks again
    events.forEach(function(e) { window.removeEventListener(e, start, true); });
  };
  events.forEach(function(e) { window.addEventListener(e, start, true); });
})();
