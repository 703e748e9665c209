// While game code waits on the main thread for something slow (the
// configuration downloads on the services' first frame), the host shows its
// loading screen. A host that can hold the main thread inside a frame
// (desktop) is asked to Show() over and over while the wait loops; one that
// cannot (the browser page) lets the frame end and shows the loading screen
// in place of frames until every open wait is over. Headless hosts provide
// none: a wait there simply blocks. engine/host/HostWait.h is how game code
// waits.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace hb {

class WaitScreen {
 public:
  // A wait the host is showing instead of frames (hosts that cannot hold).
  struct Open {
    std::function<bool()> done;        // looks, never blocks
    std::function<double()> progress;  // 0..1 of the longest it can last
    std::function<void()> cancel;      // the player quit meanwhile
    bool resumed = false;              // its sequence has gone on
  };

  virtual ~WaitScreen() = default;
  // Can the main thread stay inside a frame until the wait ends?
  virtual bool HoldsFrame() const { return true; }
  // Holding hosts: reads events and shows the loading screen, `progress` 0..1
  // of the longest the wait can last. False once the player has asked to
  // quit: the caller stops waiting.
  virtual bool Show(double progress) = 0;

  // Hosts that cannot hold: the awaiting sequence registers here; the entry
  // lives as long as the sequence waits.
  void Add(const std::shared_ptr<Open>& wait) {
    open_.push_back(wait);
    latest_ = wait;
  }
  // The wait added last: a later wait resumes only after it has, as a
  // holding host would run them.
  std::weak_ptr<Open> Latest() const { return latest_; }
  // Any wait still open, and how far the furthest has gone (0 when none).
  bool Pending(double& progress) {
    std::erase_if(open_, [](const std::weak_ptr<Open>& w) {
      auto o = w.lock();
      return !o || o->done();
    });
    progress = 0;
    for (const auto& w : open_)
      if (auto o = w.lock()) progress = std::max(progress, o->progress());
    return !open_.empty();
  }
  // The host ends while waits are open.
  void CancelAll() {
    for (const auto& w : open_)
      if (auto o = w.lock(); o && o->cancel) o->cancel();
  }

 private:
  std::vector<std::weak_ptr<Open>> open_;
  std::weak_ptr<Open> latest_;
};

}  // namespace hb
