#include "engine/http/HttpOperation.h"

#include <chrono>

namespace hb {

const HttpResponse& HttpOperation::Response() const {
  static const HttpResponse kPending{HttpResponse::Result::NetworkError, 0, {}, "request still running"};
  return IsDone() ? response_ : kPending;
}

bool HttpOperation::Wait(double seconds) const {
  if (IsDone()) return true;
#ifdef __EMSCRIPTEN__
  // On the page no other thread finishes a request: the browser does, between
  // the page's turns, and nothing may wait inside a turn. Only a look, then;
  // a sequence polls again on a later frame.
  (void)seconds;
  return false;
#else
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, std::chrono::duration<double>(seconds > 0 ? seconds : 0),
                            [this] { return IsDone(); });
#endif
}

void HttpOperation::Cancel() {
  cancel_.store(true, std::memory_order_release);
  std::lock_guard lock(mutex_);
  if (interrupt_) interrupt_();
}

void HttpOperation::SetInterrupt(std::function<void()> interrupt) {
  std::lock_guard lock(mutex_);
  interrupt_ = std::move(interrupt);
  if (interrupt_ && CancelRequested()) interrupt_();
}

void HttpOperation::Finish(HttpResponse response) {
  {
    std::lock_guard lock(mutex_);
    if (IsDone()) return;
    response_ = std::move(response);
    done_.store(true, std::memory_order_release);
  }
  finished_.notify_all();
}

}  // namespace hb
