// How the publisher services are found: the registered instance while it
// lives, else (for those that adopt one) the first active one in the loaded
// scenes, else the engine's inert stand-in. Claiming the slot is
// foundation/SingleInstance.h's ClaimInstance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunningEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "services/OrtoServices.h"

namespace hb {

// The services of the engine that runs `c`; null for an inert stand-in.
inline OrtoServices* ServicesOf(const Component& c) { return c.gameObject() ? OrtoServices::Of(c.engine()) : nullptr; }

template <class T>
T* FindSingleInstance(OrtoServices& services, Ref<T>& slot) {
  if (T* t = slot.get()) return t;
  T* found = services.engine().world().template FindObjectOfType<T>();
  if (found) slot = Ref<T>(found);
  return found;
}

// `adopt` (may be null) readies an instance found in a scene instead of
// registered by its own Awake. Without services at all, one inert instance
// serves the whole process: every operation on it returns at once.
template <class T>
T* ServiceInstance(Ref<T> OrtoServices::*slot, T& (OrtoServices::*inert)(), void (*adopt)(T&) = nullptr) {
  OrtoServices* s = RunningService<OrtoServices>();
  if (!s) {
    static T none;
    return &none;
  }
  if (T* t = (s->*slot).get()) return t;
  if (adopt)
    if (T* t = FindSingleInstance(*s, s->*slot)) {
      adopt(*t);
      return t;
    }
  return &(s->*inert)();
}

// A component in a scene that has not been destroyed (inert stand-ins have no object).
inline bool IsSceneComponent(const Component& c) { return c.gameObject() != nullptr && !c.gameObject()->destroyRequested(); }

}  // namespace hb
