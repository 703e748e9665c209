// Calls the simulated ad networks schedule on their own real-time clock and
// run at the end of a frame, in the order they fell due.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace hb {

class DelayedCalls {
 public:
  // Runs `fn` once `seconds` have passed.
  void After(double seconds, std::function<void()> fn);
  // The same, but only while `alive` lives (kept alive through the call).
  void After(double seconds, std::weak_ptr<void> alive, std::function<void()> fn);
  // Moves the clock on and runs what is due now; calls scheduled meanwhile wait.
  void Advance(double seconds);

 private:
  struct Pending {
    double due;
    bool guarded;
    std::weak_ptr<void> alive;
    std::function<void()> fn;
  };
  std::vector<Pending> pending_;
  double clock_ = 0;
};

}  // namespace hb
