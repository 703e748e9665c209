// The base of a service that takes part in the frame, for service headers
// that need no more of the engine than this.
#pragma once

namespace hb {

// Services that take part in the frame (physics, input, audio, ...).
class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  virtual void FrameBegin() {}
  virtual void FixedStep() {}  // after every FixedUpdate pass
  virtual void FrameEnd() {}
};

}  // namespace hb
