// Runs the engine without a window or audio device on a virtual clock with a
// fixed frame delta: same inputs, same frames. It draws nothing, reads no
// events and holds a frame for as long as game code waits in it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/host/Host.h"

namespace hb {

class HeadlessHost : public Host {
 public:
  explicit HeadlessHost(Engine& engine, double frameDt = 1.0 / 60.0) : Host(engine), dt_(frameDt) {}

  void RunFrame();
  void RunFrames(int n);
  // Frames until `seconds` of host time have passed (rounded up to whole frames).
  void RunSeconds(double seconds);
  // Until the game quits or a limit is reached; returns the frames run.
  int64_t Run(std::optional<int64_t> maxFrames, std::optional<double> maxSeconds);

  double now() const { return now_; }
  double frameDt() const { return dt_; }

 private:
  double dt_;
  double now_ = 0;
};

}  // namespace hb
