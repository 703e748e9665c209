#include "engine/host/HeadlessHost.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace hb {

void HeadlessHost::RunFrame() {
  now_ += dt_;
  Step(now_, dt_);
}

void HeadlessHost::RunFrames(int n) {
  for (int i = 0; i < n; ++i) RunFrame();
}

void HeadlessHost::RunSeconds(double seconds) {
  if (seconds <= 0) return;
  // The small slack absorbs rounding error: at 1/60, 0.1 s gives 6 frames, not 7, while 0.11 s
  // (6.6) gives 7.
  auto n = static_cast<int64_t>(std::ceil(seconds / dt_ - 1e-6));
  for (int64_t i = 0; i < n; ++i) RunFrame();
}

int64_t HeadlessHost::Run(std::optional<int64_t> maxFrames, std::optional<double> maxSeconds) {
  int64_t frames = 0;
  double start = now_;
  while (!ended()) {
    if (maxFrames && frames >= *maxFrames) break;
    if (maxSeconds && now_ - start >= *maxSeconds - 1e-9) break;
    RunFrame();
    ++frames;
  }
  return frames;
}

}  // namespace hb
