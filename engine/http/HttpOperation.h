// A GET running in the background. The main thread polls IsDone() (each frame,
// or from a timed sequence) and reads Response() once it is done; nothing is
// ever called back on another thread.
#pragma once

#include <atomic>
#include <condition_variable>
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

  // Called once by whoever performs the request.
  void Finish(HttpResponse response);

 private:
  HttpRequest request_;
  HttpResponse response_;
  std::atomic<bool> done_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
};

}  // namespace hb
