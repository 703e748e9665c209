// While game code holds the main thread on something slow (the configuration
// downloads before the first frame), a host with a window keeps it alive and
// shows how long the wait may still take. Headless hosts provide none.
#pragma once

namespace hb {

class WaitScreen {
 public:
  virtual ~WaitScreen() = default;
  // `progress`: 0..1 of the longest the wait can last. False once the player
  // has asked to quit: the caller stops waiting.
  virtual bool Show(double progress) = 0;
};

}  // namespace hb
