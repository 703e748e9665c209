// JavaScript the game calls (app/BrowserHost.cpp).
mergeInto(LibraryManager.library, {
  // Runs the game's frames: one turn of the game at each animation frame
  // while the page shows, every 100 ms while it is hidden (the browser gives
  // a hidden page no animation frames), until the game is over or another
  // tab took the save over. Tells the game when the page is out of sight or
  // the phone is held upright behind the notice: the game then pauses.
  hb_page_run: function() {
    var upright = window.matchMedia ? window.matchMedia('(orientation: portrait) and (pointer: coarse)') : null;
    var shown = function() { return !document.hidden && !(upright && upright.matches); };
    // The sound device rests too while the game waits (the game mutes its
    // sound itself); it goes on again only if it was playing.
    var resting = false;
    var report = function() {
      var now = shown();
      Module['_hb_page_shown'](now ? 1 : 0);
      var context = Module.SDL2 && Module.SDL2.audioContext;
      if (!context || Module.hbYielded) return;
      if (!now && context.state === 'running') { resting = true; context.suspend(); }
      else if (now && resting) { resting = false; context.resume(); }
    };
    document.addEventListener('visibilitychange', report);
    if (upright && upright.addEventListener) upright.addEventListener('change', report);
    report();
    var raf = 0, timer = 0;
    var turn = function() {
      raf = timer = 0;
      if (Module.hbYielded) return;
      // Frames shown so far, when the first one was, and how long the game's
      // own code took of them: the page's tests read these.
      var begin = performance.now();
      var result = Module['_hb_page_turn']();
      if (result === 2) {
        if (!Module.hbFrames) Module.hbFirstFrame = performance.now();
        Module.hbFrames = (Module.hbFrames || 0) + 1;
      }
      Module.hbTurns = (Module.hbTurns || 0) + 1;
      Module.hbWorkMs = (Module.hbWorkMs || 0) + (performance.now() - begin);
      if (result) schedule(100);
    };
    var schedule = function(hiddenDelay) {
      if (raf || timer) return;
      if (document.hidden) timer = setTimeout(turn, hiddenDelay);
      else raf = requestAnimationFrame(turn);
    };
    // A hidden page gets no animation frames: the one asked for gives way to
    // a timer, whose first turn tells the game at once; back in sight, the
    // animation frames take over again.
    document.addEventListener('visibilitychange', function() {
      if (raf) cancelAnimationFrame(raf);
      if (timer) clearTimeout(timer);
      raf = timer = 0;
      schedule(0);
    });
    schedule(0);
  },

  // The browser's back gesture or key is the phone's back key. One history
  // entry of the game's own stays on top, so going back never leaves the page.
  // SDL's own JavaScript (sound, callbacks) needs the two helpers below.
  hb_page_init__deps: ['$autoResumeAudioContext', '$dynCall'],
  hb_page_init: function() {
    if (!window.history || Module.hbBackInstalled) return;
    Module.hbBackInstalled = true;
    history.replaceState({hoofbeat: 'base'}, '');
    history.pushState({hoofbeat: 'game'}, '');
    window.addEventListener('popstate', function() {
      history.pushState({hoofbeat: 'game'}, '');
      Module['_hb_page_back']();
    });
    Module.hbKeyboard();
  },

  // The game has quit, as the back key does on the mission screen: a phone
  // would be back at its home screen; the page offers a new start.
  hb_page_ended: function() {
    Module.hbEnded = true;
    if (Module.setStatus) Module.setStatus('The ride is over. Tap to ride again.');
    var status = document.getElementById('status');
    if (status) status.style.pointerEvents = 'auto';
    var again = function() { location.reload(); };
    window.addEventListener('touchend', again);
    window.addEventListener('click', again);
  },

  // The game's text field has lost the focus: the phone's keyboard goes.
  hb_page_keyboard_done: function() {
    var input = document.getElementById('keyboard');
    if (input && document.activeElement === input) input.blur();
  },
});
