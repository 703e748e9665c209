// The one place that knows which engine is running. Only the static facades
// read it: the calls game code makes with no engine at hand (Time, Input,
// PlayerPrefs, Log, Application, SceneManager, Physics, Screen, GUI, ...) and
// the static instance accessors of the publisher services. Everything else
// reaches its engine through what it already holds: a component its
// engine(), a service the engine it was made for, a host its own.
// tests/support/check-running-engine fails when a file outside its list
// reads it.
#pragma once

#include "engine/core/Engine.h"

namespace hb {

// The engine whose frame is running (or the last one made or run), or null.
Engine* RunningEngine();

// A service of the running engine, or null.
template <class T>
T* RunningService() {
  Engine* e = RunningEngine();
  return e ? e->Get<T>() : nullptr;
}

}  // namespace hb
