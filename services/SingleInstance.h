// The registration pattern of the publisher services' single instances: the
// registered one while it lives, else the first active one in the loaded
// scenes (which then becomes the registered one).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace hb {

template <class T>
T* FindSingleInstance(Ref<T>& slot) {
  if (T* t = slot.get()) return t;
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  T* found = e->world().template FindObjectOfType<T>();
  if (found) slot = Ref<T>(found);
  return found;
}

// Holds `self` in its slot and keeps it across scene loads; a later copy from a
// reloaded scene destroys itself instead. Returns whether `self` holds the slot.
template <class T>
bool ClaimSingleInstance(Ref<T>& slot, T& self) {
  if (slot && slot.get() != &self) {
    self.engine().world().Destroy(self.gameObject());
    return false;
  }
  slot = Ref<T>(&self);
  self.engine().world().DontDestroyOnLoad(self.gameObject());
  return true;
}

// A component in a scene that has not been destroyed (inert stand-ins have no object).
inline bool IsSceneComponent(const Component& c) { return c.gameObject() != nullptr && !c.gameObject()->destroyRequested(); }

}  // namespace hb
