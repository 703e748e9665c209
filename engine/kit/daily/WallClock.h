// The calendar time of the device, in whole seconds since 1970. Game code
// reads it here rather than from the system, so tests and scenarios can move
// it (the `wall-clock` step): forwards to the next day, backwards as a player
// who turns the phone's clock back would. It reads the device clock when the
// game starts and runs on with the engine's real time, so a headless run is
// as repeatable as its frames.
#pragma once

#include <cstdint>

namespace hb {

class Engine;

class WallClock {
 public:
  explicit WallClock(Engine& engine);
  static WallClock* Of(Engine& engine);  // null in an engine without one

  int64_t Now() const;
  // Moves the clock by `seconds` from where it reads now.
  void Advance(int64_t seconds) { offset_ += seconds; }
  // Makes it read `epochSeconds` now (and run on from there).
  void Set(int64_t epochSeconds);

 private:
  Engine& engine_;
  int64_t start_ = 0;  // the device clock when the game started
  int64_t offset_ = 0;
};

}  // namespace hb
