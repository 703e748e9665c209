// The web page's host: the windowed host on WebGL2, with the browser in
// charge of time. Frames run at the page's animation frames (a hidden page
// gets a slow timer instead), never in a loop of the game's own, so nothing
// waits inside a frame: while game code waits (the configuration downloads)
// the page shows the loading screen in place of frames. The page's back
// gesture is the phone's back key; once the game quits the page offers a new
// start. Only the browser build has it.
#pragma once

#include <memory>
#include <string>

#include "app/WindowedHost.h"

namespace hb {

class BrowserHost : public WindowedHost {
 public:
  using WindowedHost::WindowedHost;

  // The canvas, one pixel per CSS pixel: the browser's SDL reports no
  // drawable size of its own, so a denser canvas would leave the UI in one
  // corner.
  static std::unique_ptr<GlWindow> OpenWindow(const WindowSpec& spec, std::string& error);
  // Hands the session to the page and never comes back: from here on the
  // page's frames run the game, and the session ends with it.
  [[noreturn]] static int Play(std::unique_ptr<WindowedSession> session, const WindowedRun& run);

  // One of the page's frames; false once the game is over.
  bool Turn();

 protected:
  bool HoldsFrame() const override { return false; }

 private:
  WindowedRun run_;
  double start_ = 0;
  int64_t frames_ = 0;
};

}  // namespace hb
