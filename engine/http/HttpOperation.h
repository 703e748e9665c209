// A GET running in the background. The main thread polls IsDone() (each frame,
// or from a timed sequence) and reads Response() once it is done; nothing is
// ever called back on another thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace hb {

class HttpOperation {
 public:
  explicit HttpOperation(HttpRequest request) : request_(std::move(request)) {}
  HttpOperation(const HttpOperation&) = delete;
  HttpOperation& operator=(const HttpOperation&) = delete;

  const HttpRequest& Request() const { return request_; }
  bool IsDone() const { return done_.load(std::memory_order_acquire); }
  // The outcome once IsDone(); before that a NetworkError "request still running".
  const HttpResponse& Response() const;
  // Blocks up to `seconds` for completion; true when done.
  bool Wait(double seconds) const;

  // Stops the request: a running transfer is abandoned at once, a queued one
  // never starts, and the outcome is NetworkError "request cancelled".
  void Cancel();
  bool CancelRequested() const { return cancel_.load(std::memory_order_acquire); }

  // Called once by whoever performs the request.
  void Finish(HttpResponse response);
  // Whoever performs the request: how to interrupt it (from any thread), or
  // an empty function once it can no longer be interrupted.
  void SetInterrupt(std::function<void()> interrupt);

 private:
  HttpRequest request_;
  HttpResponse response_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  std::function<void()> interrupt_;  // guarded by mutex_
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
};

}  // namespace hb
