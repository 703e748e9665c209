// The page around the game: the save folder and the start of sound. The back
// gesture is in library.js.

// The save folder lives in IndexedDB. It is read in before main() starts. The
// preference store's fsync on every commit writes it back (with Asyncify that
// fsync waits for the IndexedDB transaction); the store then deletes its
// rollback journal, which no fsync follows, so the page writes the folder back
// once more right after any file there is deleted or renamed. Each write-back
// is one IndexedDB transaction: the folder in IndexedDB is always whole.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('hb-save');
  FS.syncfs(true, function(err) {
    if (err) console.warn('save folder: ' + err);
    removeRunDependency('hb-save');
  });

  var running = false, again = false;
  var writeBack = function() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function(err) {
      if (err) console.warn('save folder: ' + err);
      running = false;
      Module.hbSaveWrites = (Module.hbSaveWrites || 0) + 1;
      if (again) { again = false; writeBack(); }
    });
  };
  var inSave = function(path) { return String(path).indexOf('/save/') === 0; };
  ['unlink', 'rename'].forEach(function(name) {
    var original = FS[name];
    FS[name] = function(path) {
      var result = original.apply(FS, arguments);
      if (inSave(path)) setTimeout(writeBack, 0);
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
