// The ways a component keeps its one registered instance. Each component
// holds its own static Ref and claims it with one call, from Awake or Start
// as the component needs.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace hb {

enum class SingletonVariant {
  SurvivesDuplicatesRemoved,    // first one survives scene loads; later ones destroy their object
  SceneLocalDuplicatesRemoved,  // a duplicate destroys its object while the first is live
  FirstWins,                    // a duplicate stays alive, unregistered
  LastWins,                     // every newcomer takes over
  SurvivesDuplicatesReported,   // first one survives scene loads; later ones are reported and stay
};
HB_ENUM_NAMES(SingletonVariant, SurvivesDuplicatesRemoved, SceneLocalDuplicatesRemoved, FirstWins, LastWins,
              SurvivesDuplicatesReported)

// Returns true when `self` holds the slot afterwards. A slot whose object is
// gone (say, unloaded with its scene) counts as empty.
template <class T>
bool ClaimInstance(Ref<T>& slot, T* self, SingletonVariant v) {
  T* held = slot.get();
  if (held == self) return true;
  GameObject* go = self->gameObject();
  switch (v) {
    case SingletonVariant::SurvivesDuplicatesRemoved:
    case SingletonVariant::SurvivesDuplicatesReported:
      if (!held) {
        slot = self;
        go->world().DontDestroyOnLoad(go);
        return true;
      }
      if (v == SingletonVariant::SurvivesDuplicatesRemoved) go->world().Destroy(go);
      else Log::Error("Violation of Singelton pattern " + go->name());
      return false;
    case SingletonVariant::SceneLocalDuplicatesRemoved:
      if (held) {
        go->world().Destroy(go);
        return false;
      }
      slot = self;
      return true;
    case SingletonVariant::FirstWins:
      if (held) return false;
      slot = self;
      return true;
    case SingletonVariant::LastWins:
      slot = self;
      return true;
  }
  return false;
}

}  // namespace hb
