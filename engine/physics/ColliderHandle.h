// Names one collider of a PhysicsWorld. A handle outlives its collider
// safely: once the collider is destroyed the world no longer accepts it, even
// after its slot has been reused.
#pragma once

#include <cstdint>

namespace hb {

struct ColliderHandle {
  uint32_t index = 0;       // slot + 1; 0 names nothing
  uint32_t generation = 0;  // bumped whenever the slot is freed

  explicit operator bool() const { return index != 0; }
  friend bool operator==(ColliderHandle, ColliderHandle) = default;
};

}  // namespace hb
