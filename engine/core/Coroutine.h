// Timed sequences as C++20 coroutines. A sequence is a function returning
// Task that awaits NextFrame{}, Seconds{s} (scaled time), RealSeconds{s} or
// WaitUntil{predicate}, or another Task (which runs to its end first).
// Start one with Component::StartCoroutine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Fwd.h"

namespace hb {

class Scheduler;

struct WaitState {
  enum Kind : uint8_t { kNone, kFrame, kScaled, kReal, kUntil, kChild };
  Kind kind = kNone;
  int64_t frame = 0;
  double due = 0;
  std::function<bool()> until;
  CoroutineId child = 0;
};

class Task {
 public:
  struct promise_type {
    WaitState wait;
    Scheduler* scheduler = nullptr;  // the one resuming it, whose clock its waits read
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Task() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }

  // `co_await OtherSequence();` runs it under the same owner and resumes here when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  explicit Task(Handle h) : h_(h) {}
  Handle h_;
};

// Resume at the next frame's sequence step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume once `seconds` of scaled time have passed (never while time scale is 0).
struct Seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume once `seconds` of real time have passed, whatever the time scale.
struct RealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

// Resume at the first sequence step where the predicate holds.
//
// Awaitables here stay trivially destructible, and predicates that own
// something (a captured shared_ptr) should be named before the co_await:
//   auto ready = [state] { return state->done; };
//   co_await WaitUntil(ready);
// GCC 12 destroys non-trivial temporaries of a co_await expression twice,
// which for an owning closure means a double release.
class WaitUntil {
 public:
  template <class F>
  explicit WaitUntil(F&& predicate) : fn_(new std::function<bool()>(std::forward<F>(predicate))) {}
  bool await_ready() {
    if (!(*fn_)()) return false;
    delete fn_;
    fn_ = nullptr;
    return true;
  }
  void await_suspend(Task::Handle h) {
    h.promise().wait = {WaitState::kUntil, 0, 0, std::move(*fn_), 0};
    delete fn_;
    fn_ = nullptr;
  }
  void await_resume() const noexcept {}

 private:
  std::function<bool()>* fn_;  // handed to the sequence's wait state on suspension
};

}  // namespace hb
