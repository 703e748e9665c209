// A component of the holder's own object, read every frame. While that
// object's set of components stands, the one found is still there, so the
// read skips the liveness token (a crowd's miss per member and frame); when
// the set changes, the token says whether it survived. It reads as a Ref
// would: present until the end of the frame its component is destroyed in,
// absent after, and a newcomer of the same type is not picked up.
// Find and get are defined in GameObject.h: include it where they are called.
#pragma once

#include <cstdint>

#include "engine/core/Fwd.h"
#include "engine/core/Object.h"

namespace hb {

template <class T>
class SiblingRef {
 public:
  void Find(const GameObject& go);
  T* get(const GameObject& go);

 private:
  Ref<T> ref_;
  T* ptr_ = nullptr;
  uint32_t seen_ = 0;
};

}  // namespace hb
