// JavaScript the game calls (app/BrowserPage.cpp).
mergeInto(LibraryManager.library, {
  // Runs the game's frames: one turn of the game (app/BrowserHost.cpp) at
  // each animation frame while the page shows, every 100 ms while it is
  // hidden (the browser gives a hidden page no animation frames), until the
  // game is over.
  hb_page_run: function() {
    var turn = function() {
      // Frames shown so far, when the first one was, and how long the game's
      // own code took of them: the page's tests read these.
      if (!Module.hbFrames) Module.hbFirstFrame = performance.now();
      Module.hbFrames = (Module.hbFrames || 0) + 1;
      var begin = performance.now();
      var going = Module['_hb_page_turn']();
      Module.hbWorkMs = (Module.hbWorkMs || 0) + (performance.now() - begin);
      if (!going) return;
      if (document.hidden) setTimeout(turn, 100);
      else requestAnimationFrame(turn);
    };
    requestAnimationFrame(turn);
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
});
