// The web page's host: the windowed host on WebGL2, with the browser in
// charge of time. Frames run at the page's animation frames (a hidden page
// gets a slow timer instead), never in a loop of the game's own, so nothing
// waits inside a frame: while game code waits (the configuration downloads)
// the page shows the loading screen in place of frames. The page's back
// gesture is the phone's back key; once the game quits the page offers a new
// start. A page out of sight, or a phone held upright behind the page's
// notice, counts as hidden: no frames, the sound muted and a mission paused
// on its own pause panel. A tap on a text field brings up the phone's
// keyboard (the page's input element), whose text goes to the field. Only the
// browser build has it.
#pragma once

#include <memory>
#include <string>

#include "app/WindowedHost.h"

namespace hb {

class BrowserHost : public WindowedHost {
 public:
  using WindowedHost::WindowedHost;

  // The canvas, at the device's pixel ratio as the page reports it.
  static std::unique_ptr<GlWindow> OpenWindow(const WindowSpec& spec, std::string& error);
  // Hands the session to the page and never comes back: from here on the
  // page's frames run the game, and the session ends with it.
  [[noreturn]] static int Play(std::unique_ptr<WindowedSession> session, const WindowedRun& run);

  enum class TurnResult { Over, Idle, Frame };
  // One of the page's frames.
  TurnResult Turn();

  // The page shows the game (not another tab, not the upright notice).
  void SetPageShown(bool shown) { pageShown_ = shown; }

 protected:
  bool HoldsFrame() const override { return false; }
  void PumpEvents() override;
  void Hidden(bool hidden) override;

 private:
  WindowedRun run_;
  double start_ = 0;
  int64_t frames_ = 0;
  bool pageShown_ = true;
  bool mutedByHiding_ = false;
  bool typing_ = false;
};

}  // namespace hb
