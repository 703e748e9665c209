/*
 * Keeps callbacks with a due time on a private clock that moves only in Advance, which takes the
 * due ones out of the queue and then runs them.
 */
#include "engine/kit/ads/DelayedCalls.h"

#include <algorithm>

namespace hb {

void DelayedCalls::After(double seconds, std::function<void()> fn) {
  pending_.push_back({clock_ + std::max(0.0, seconds), false, {}, std::move(fn)});
}

void DelayedCalls::After(double seconds, std::weak_ptr<void> alive, std::function<void()> fn) {
  pending_.push_back({clock_ + std::max(0.0, seconds), true, std::move(alive), std::move(fn)});
}

void DelayedCalls::Advance(double seconds) {
  clock_ += seconds;
  if (pending_.empty()) return;
  // Callbacks may schedule more; run only those due now, in order.
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The slack absorbs rounding: ten steps of 0.1 sum to just under 1.0 as doubles, yet a call
    // due at 1.0 still runs.
    if (it->due <= clock_ + 1e-9) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : due) {
    if (!p.guarded) {
      p.fn();
    } else if (auto keep = p.alive.lock()) {
      p.fn();
    }
  }
}

}  // namespace hb
