// The page around the game: the save folder, one tab at a time on it, and
// the start of sound. The frames, the back gesture and the keyboard are in
// library.js.

// One copy of the game plays a save, as on the desktop: a second tab of the
// page waits until its player asks it to take over; then the first one stops,
// writes its state and lets go, and the second reads the save after that.
// Web Locks where the browser has them (a secure page); elsewhere tabs ask
// each other over a BroadcastChannel.
var hbSaveLock = (function() {
  var NAME = 'hoofbeat-save';
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(NAME) : null;
  var held = false, letGo = null;

  function refused(take) {
    Module.hbRefused = true;
    Module.setStatus('');
    var notice = document.getElementById('elsewhere');
    notice.style.display = 'flex';
    console.log('page: the game is open in another tab');
    document.getElementById('elsewhere-play').onclick = function() {
      document.getElementById('elsewhere-text').textContent = 'Taking over from the other tab…';
      this.style.display = 'none';
      take();
    };
  }
  function granted(start) {
    held = true;
    Module.hbRefused = false;
    document.getElementById('elsewhere').style.display = 'none';
    Module.setStatus('Loading…');
    start();
  }
  // Asked by another tab: stop, write everything, then let go.
  function yieldSave() {
    if (!held || !letGo) return;
    var release = letGo;
    letGo = null;
    Module.hbYielded = true;
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.suspend) context.suspend();
    Module.hbFlushSave(function() {
      held = false;
      var notice = document.getElementById('elsewhere');
      document.getElementById('elsewhere-text').textContent = 'Hoofbeat is playing in another tab.';
      var button = document.getElementById('elsewhere-play');
      button.style.display = '';
      button.textContent = 'Play here';
      button.onclick = function() { location.reload(); };
      notice.style.display = 'flex';
      console.log('page: the game moved to another tab');
      release();
    });
  }
  if (channel) {
    channel.onmessage = function(e) {
      if (e.data === 'yield') yieldSave();
      else if (e.data === 'who' && held) channel.postMessage('here');
      else if (e.data === 'released' && Module.hbWaitRelease) Module.hbWaitRelease();
    };
  }

  return function(start) {
    if (navigator.locks && navigator.locks.request) {
      var hold = function() {
        return new Promise(function(release) {
          letGo = release;
          granted(start);
        });
      };
      navigator.locks.request(NAME, {ifAvailable: true}, function(lock) {
        if (lock) return hold();
        refused(function() {
          navigator.locks.request(NAME, hold);
          if (channel) channel.postMessage('yield');
        });
      });
      return;
    }
    if (!channel) { granted(start); return; }
    // No locks: whoever holds the save answers within a moment.
    var answered = false;
    var listen = function(e) { if (e.data === 'here') answered = true; };
    channel.addEventListener('message', listen);
    channel.postMessage('who');
    setTimeout(function() {
      channel.removeEventListener('message', listen);
      var hold = function() {
        letGo = function() { channel.postMessage('released'); };
        granted(start);
      };
      if (!answered) { hold(); return; }
      refused(function() {
        Module.hbWaitRelease = function() { Module.hbWaitRelease = null; hold(); };
        channel.postMessage('yield');
      });
    }, 300);
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('hb-save');
  hbSaveLock(function() {
    FS.syncfs(true, function(err) {
      if (err) console.warn('save folder: ' + err);
      removeRunDependency('hb-save');
    });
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
  // Everything written so far reaches IndexedDB, then `done` runs.
  Module.hbFlushSave = function(done) {
    var wait = function() {
      if (running || due) { setTimeout(wait, 20); return; }
      FS.syncfs(false, function(err) {
        if (err) console.warn('save folder: ' + err);
        done();
      });
    };
    wait();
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

// The phone's keyboard for the game's text fields. A phone shows its
// keyboard only for an input element focused during the tap itself, so the
// page asks the game, in the tap's own handler, whether the tap lands on a
// text field, and then focuses its input element (shell.html) with the
// field's text in it. What the keyboard makes of that text (letters,
// deletions, corrections) goes back to the field as a whole; Return goes to
// the game as its key and ends the typing.
Module.hbKeyboard = function() {
  var input = document.getElementById('keyboard');
  var canvas = Module.canvas;
  if (!input || !canvas) return;
  var tapped = function(x, y) {
    if (!Module['_hb_page_field_at'] || Module.hbYielded) return;
    var r = canvas.getBoundingClientRect();
    if (!r.width || !r.height) return;
    var fx = (x - r.left) / r.width, fy = (y - r.top) / r.height;
    if (!Module['_hb_page_field_at'](fx, fy)) return;
    input.value = UTF8ToString(Module['_hb_page_field_text'](fx, fy));
    input.focus({preventScroll: true});
    Module.hbKeyboardShown = (Module.hbKeyboardShown || 0) + 1;
  };
  window.addEventListener('touchend', function(e) {
    var t = e.changedTouches && e.changedTouches[0];
    if (t) tapped(t.clientX, t.clientY);
  }, true);
  window.addEventListener('mouseup', function(e) { tapped(e.clientX, e.clientY); }, true);
  input.addEventListener('input', function() {
    ccall('hb_page_field_set', null, ['string'], [input.value]);
  });
  // Keys typed here reach the field through the input element alone; Return
  // and Escape still go on to the game.
  ['keydown', 'keypress', 'keyup'].forEach(function(type) {
    input.addEventListener(type, function(e) {
      if (e.key === 'Enter' || e.key === 'Escape') {
        if (type === 'keyup') input.blur();
        return;
      }
      e.stopPropagation();
    });
  });
};
