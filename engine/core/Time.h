// Frame and physics time. Read through the static accessors from game code;
// the engine owns the state.
#pragma once

#include <cstdint>

namespace hb {

struct TimeState {
  double time = 0;               // scaled time at the start of this frame
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double deltaTime = 0;          // scaled, clamped frame delta
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;          // scaled time of the current or last fixed step
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;
  double accumulator = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Inside FixedUpdate these give the fixed step's values, as game code expects.
  static float deltaTime();
  static float time();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
};

}  // namespace hb
