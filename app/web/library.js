// JavaScript the game calls (app/BrowserPage.cpp).
mergeInto(LibraryManager.library, {
  // Waits, through Asyncify, for the browser's next animation frame. A hidden
  // page gets none: a slow timer keeps the game ticking there.
  hb_page_wait_frame: function() {
    // Frames shown so far, and when the first one was: the page's tests read these.
    if (!Module.hbFrames) Module.hbFirstFrame = performance.now();
    Module.hbFrames = (Module.hbFrames || 0) + 1;
    return Asyncify.handleSleep(function(wakeUp) {
      if (document.hidden) setTimeout(wakeUp, 100);
      else requestAnimationFrame(function() { wakeUp(); });
    });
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
