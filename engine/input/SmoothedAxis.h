// A keyboard axis: a pair of key groups giving a target of -1, 0 or 1 and a
// value that follows it the way players expect from arrow keys.
#pragma once

#include <algorithm>
#include <cmath>

namespace hb {

struct SmoothedAxis {
  float gravity = 3;      // units per second back towards 0 when no key is held
  float sensitivity = 3;  // units per second towards the target
  bool snap = true;       // reversing jumps to 0 before moving on
  float value = 0;
  float raw = 0;

  void Step(float target, float dt) {
    raw = target;
    if (target != 0) {
      if (snap && value != 0 && (value > 0) != (target > 0)) value = 0;
      float step = sensitivity * dt;
      value = target > value ? std::min(target, value + step) : std::max(target, value - step);
    } else {
      float step = gravity * dt;
      value = value > 0 ? std::max(0.0f, value - step) : std::min(0.0f, value + step);
    }
    value = std::clamp(value, -1.0f, 1.0f);
  }
};

}  // namespace hb
