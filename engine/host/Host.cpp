#include "engine/host/Host.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/host/WaitScreen.h"

namespace hb {

namespace {
// The longest a screen goes without a fresh picture while frames run.
constexpr double kRedrawAtLeastEvery = 1.0;
}  // namespace

// A wait that holds the frame keeps the host answering: events are read (a
// close ends the wait) and the loading screen shows how far it has gone.
class Host::Screen : public WaitScreen {
 public:
  explicit Screen(Host& host) : host_(&host) {}
  void Detach() { host_ = nullptr; }
  bool HoldsFrame() const override { return !host_ || host_->HoldsFrame(); }
  bool Show(double progress) override {
    if (!host_) return true;
    host_->PumpEvents();
    if (host_->closed_) return false;
    if (host_->visible_) host_->PresentLoading(progress);
    return true;
  }

 private:
  Host* host_;
};

Host::Host(Engine& engine) : engine_(engine) {}

Host::~Host() {
  if (screen_) screen_->Detach();
}

bool Host::ended() const { return closed_ || engine_.app().quitRequested(); }

void Host::ProvideWaitScreen() {
  if (screen_) return;
  screen_ = std::make_shared<Screen>(*this);
  engine_.Provide<WaitScreen>(screen_);
}

double Host::FrameInterval() const { return calm_ && engine_.app().targetFps <= 0 ? kCalmFrame : 0.0; }

void Host::StartRun(double now) {
  last_ = now;
  activeAt_ = now;
  calm_ = false;
  redraw_ = true;  // a run's clock starts afresh, and so does its picture
  sceneLoads_ = engine_.scenes().loadCount();
}

bool Host::ShouldDraw(uint64_t fingerprint) {
  if (!redraw_ && fingerprint == drawnPrint_ && last_ - drawnAt_ < kRedrawAtLeastEvery) return false;
  // Calm: a new picture waits for its turn (with room for a late display frame).
  if (!redraw_ && last_ - drawnAt_ < FrameInterval() * 0.9) return false;
  redraw_ = false;
  drawnPrint_ = fingerprint;
  drawnAt_ = last_;
  ++drawn_;
  return true;
}

void Host::WatchResponse(uint64_t print) {
  if (print == responsePrint_) return;
  responsePrint_ = print;
  Interacted();
}

void Host::LogFrameCounts() {
  engine_.log().Write(false, "Frames: " + std::to_string(frames_) + " run, " + std::to_string(drawn_) + " drawn");
}

void Host::ReportVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    redraw_ = true;
    interacted_ = true;
  }
  if (!visible) ReleaseInput();
  Hidden(!visible);
  engine_.world().ApplicationPause(!visible);
}

void Host::ReportFocus(bool focused) {
  if (!focused) ReleaseInput();
  // Some window systems leave a window's picture stale behind another one.
  if (focused) redraw_ = true;
}

bool Host::Step(double now, double dt) {
  PumpEvents();
  WaitScreen* waits = engine_.Get<WaitScreen>();
  if (closed_) {
    if (waits) waits->CancelAll();
    return false;
  }
  if (!visible_) {
    last_ = now;
    return false;
  }
  // Game code waits, and the host could not hold the frame for it: nothing
  // runs until it is over. The time it took still counts, as it would have
  // in a held frame.
  if (double progress = 0; waits && waits->Pending(progress)) {
    PresentLoading(progress);
    return false;
  }
  // A load asked for between frames (an ad's callback, say) runs in this one.
  if (engine_.scenes().hasPending()) PresentLoading(-1);
  BeforeFrame(dt);
  engine_.Frame(dt, now);
  last_ = now;
  ++frames_;
  if (engine_.scenes().loadCount() != sceneLoads_) {
    sceneLoads_ = engine_.scenes().loadCount();
    redraw_ = true;
    Interacted();  // a new screen: whatever it shows first is worth every frame
    SceneStarted();
  } else {
    Present();
  }
  if (interacted_) activeAt_ = now;
  interacted_ = false;
  calm_ = now - activeAt_ >= kCalmAfter;
  return true;
}

}  // namespace hb
