// Waiting on the main thread for slow work (a download), whatever host runs
// the game. In a timed sequence:
//
//   HostWait wait(engine(), work);
//   co_await wait;
//
// Where the host can hold a frame (desktop, headless, tests) the sequence
// goes on in the same frame once the work is done, exactly as a blocking
// call would; where it cannot (the browser page) the frame ends, the host
// shows its loading screen instead of further frames, and the sequence
// resumes in the sequence step of the first frame after the work is done
// and every wait that began before it has resumed.
// Either way nothing of the game runs while it waits.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/host/WaitScreen.h"

namespace hb {

struct SlowWork {
  std::function<bool(double seconds)> wait;  // blocks up to `seconds` (0: only looks); true once done
  std::function<void()> cancel;              // the player quit while it ran; it must end soon after
  double limit = 10;                         // the longest it can take, for the progress bar
};

// Holds the frame until the work is done, the loading screen up where the
// host has one; a quit asked for there cancels the work. True once done;
// false at once, the work still running, where the host cannot hold a frame.
inline bool HoldFrameFor(Engine& engine, const SlowWork& work) {
  WaitScreen* screen = engine.Get<WaitScreen>();
  if (screen && !screen->HoldsFrame()) return work.wait(0);
  const double limit = work.limit > 0 ? work.limit : 10;
  const auto start = std::chrono::steady_clock::now();
  // The work ends by its own time-out at the latest.
  while (!work.wait(screen ? 1.0 / 30 : limit)) {
    if (!screen) continue;
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!screen->Show(std::min(1.0, waited / limit)) && work.cancel) work.cancel();
  }
  return true;
}

class HostWait {
 public:
  HostWait(Engine& engine, SlowWork work) : engine_(engine), work_(std::move(work)) {}

  bool await_ready() {
    WaitScreen* screen = engine_.Get<WaitScreen>();
    if (!screen || screen->HoldsFrame()) return HoldFrameFor(engine_, work_);
    // Waits end in the order they began, as they do where the frame is held:
    // an answer that came early waits for the sequences that asked before.
    std::weak_ptr<WaitScreen::Open> before = screen->Latest();
    auto after = [before] {
      auto b = before.lock();
      return !b || b->resumed;
    };
    if (after() && work_.wait(0)) return true;
    auto open = std::make_shared<WaitScreen::Open>();
    const auto start = std::chrono::steady_clock::now();
    const double limit = work_.limit > 0 ? work_.limit : 10;
    open->done = [wait = work_.wait] { return wait(0); };
    open->progress = [start, limit] {
      return std::min(1.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / limit);
    };
    open->cancel = work_.cancel;
    screen->Add(open);
    open_ = std::move(open);
    after_ = std::move(after);
    return false;
  }
  void await_suspend(Task::Handle h) {
    h.promise().wait = {WaitState::kUntil, 0, 0, [open = open_, after = after_] { return after() && open->done(); }, 0};
  }
  void await_resume() {
    if (open_) open_->resumed = true;
    open_.reset();
  }

 private:
  Engine& engine_;
  SlowWork work_;
  std::shared_ptr<WaitScreen::Open> open_;  // shown by the host while the sequence waits
  std::function<bool()> after_;             // the waits begun before this one have resumed
};

}  // namespace hb
