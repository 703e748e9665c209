// What every host provides, and the turn they all share. A host owns the
// platform: it reads its events, runs engine frames on its own clock, shows
// them, shows the loading screen while a scene loads or game code waits, and
// tells the engine when the game is hidden or loses focus. The game never
// learns which host runs it.
//
// The hosts: HeadlessHost (virtual clock, draws nothing), WindowedHost (SDL
// window on the desktop, app/), BrowserHost (the web page, app/). A new one
// starts from engine/host/HostTemplate.cpp.txt; docs/ENGINE.md "Writing a
// host" walks through it.
#pragma once

#include <cstdint>
#include <memory>

namespace hb {

class Engine;
class WaitScreen;

class Host {
 public:
  explicit Host(Engine& engine);
  virtual ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Engine& engine() const { return engine_; }
  // The player closed the game, or the game asked to quit.
  bool ended() const;
  bool closed() const { return closed_; }
  bool visible() const { return visible_; }
  int64_t frames() const { return frames_; }
  // Frames whose picture was drawn; a host with a screen skips the ones that
  // would show the same picture as the last (headless: none drawn).
  int64_t framesDrawn() const { return drawn_; }

  // One turn at host time `now` (seconds): the platform's events, then one
  // engine frame and its picture, or the loading screen while game code
  // waits. Nothing runs while the game is hidden. True when a frame ran.
  bool Step(double now) { return Step(now, now - last_); }
  // The same with the frame's delta given: a virtual clock's exact step.
  bool Step(double now, double dt);
  // The start of a run: the next frame's delta is measured from `now`, and
  // the scene loaded so far counts as started.
  void StartRun(double now);

  // The least time from one drawn frame to the next: none while the player
  // acts (input arrives or is held, the UI or the camera changes) and for a
  // second after; then kCalmFrame, so a scene whose only motion is its own
  // (horses idling behind a menu) costs half the drawing and still looks
  // alive. Frames still run at the full rate, drawn or not: rules that count
  // frames (a kick's weight) and the clock weigh the same as ever. A scene
  // that set a frame rate is drawn at it however still the player is.
  static constexpr double kCalmFrame = 1.0 / 30.0;
  static constexpr double kCalmAfter = 1.0;
  double FrameInterval() const;

 protected:
  // ---- What a host provides; each has a do-nothing default. ----
  // Reads the platform's events into the engine's input, and reports what
  // concerns the host itself with ReportClosed/ReportVisible/ReportFocus.
  virtual void PumpEvents() {}
  // Just before the engine frame, `dt` seconds after the last one.
  virtual void BeforeFrame(double /*dt*/) {}
  // Shows the frame that just ran; the host decides what needs drawing.
  virtual void Present() {}
  // Shows the loading screen; `progress` 0..1 draws how far a wait has
  // gone, below 0 no bar.
  virtual void PresentLoading(double /*progress*/) {}
  // The frame that just ran started a scene (its first frame may have waited).
  virtual void SceneStarted() { PresentLoading(-1); }
  // Can the main thread stay inside a frame while game code waits?
  virtual bool HoldsFrame() const { return true; }
  // Keys, buttons and touches held now are let go (focus lost, hidden).
  virtual void ReleaseInput() {}
  // The host's own side of hiding: the sound device stops, say.
  virtual void Hidden(bool /*hidden*/) {}

  // ---- What a host reports from PumpEvents. ----
  void ReportClosed() { closed_ = true; }
  void ReportVisible(bool visible);
  void ReportFocus(bool focused);

  // Hosts with a screen: lets game code's waits show on it (engine/host/HostWait.h).
  void ProvideWaitScreen();

  // ---- Hosts with a screen: drawing only what changed. ----
  // Is the frame whose inputs hash to `fingerprint` worth drawing? Not when
  // it equals the last drawn one: the screen still shows that picture. Once
  // a second it is drawn anyway, in case something escaped the fingerprint.
  // While calm, not before FrameInterval() has passed since the last one.
  bool ShouldDraw(uint64_t fingerprint);
  // The next frame is drawn whatever it shows: the screen lost the last
  // picture (uncovered, resized, the loading screen over it) or a copy of
  // it is wanted.
  void Redraw() { redraw_ = true; }
  // "Frames: N run, M drawn", for the log at the end of a run.
  void LogFrameCounts();

  // ---- Hosts with a screen: pacing (FrameInterval). ----
  // Input arrived, or keys, buttons or fingers are held.
  void Interacted() { interacted_ = true; }
  // The part of this frame's picture that answers the player (the UI and
  // the camera), hashed: a change counts as the player acting.
  void WatchResponse(uint64_t print);

 private:
  class Screen;

  Engine& engine_;
  std::shared_ptr<Screen> screen_;  // the engine holds it too
  double last_ = 0;
  int64_t frames_ = 0;
  int64_t drawn_ = 0;
  uint64_t drawnPrint_ = 0;
  double drawnAt_ = 0;
  bool redraw_ = true;
  uint64_t responsePrint_ = 0;
  double activeAt_ = 0;
  bool interacted_ = false;
  bool calm_ = false;
  uint64_t sceneLoads_ = 0;  // a reload of the same scene counts too
  bool closed_ = false;
  bool visible_ = true;
};

}  // namespace hb
