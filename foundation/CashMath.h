// Cash sums stay inside the 32-bit range of the preference store: a sum that
// would wrap sticks at the limit instead.
#pragma once

#include <cstdint>
#include <limits>

namespace hb::cash {

inline int Clamp(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

inline int Add(int balance, int amount) { return Clamp(int64_t{balance} + amount); }
inline int Subtract(int balance, int amount) { return Clamp(int64_t{balance} - amount); }

// What completing a level pays: 50 per level index plus 200.
inline int LevelReward(int level) { return Clamp(int64_t{level} * 50 + 200); }

}  // namespace hb::cash
