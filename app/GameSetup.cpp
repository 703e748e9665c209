/*
 * Hands the service settings to the engine and loads the starting scene; failures are logged here,
 * so callers need only act on the returned false.
 */
#include "app/GameSetup.h"

#include <string>

#include "engine/core/Log.h"
#include "services/OrtoServiceSettings.h"

namespace hb {

void ApplyServiceSettings(Engine& engine, const Settings& s) { OrtoServiceSettings::Of(engine) = s.services; }

bool LoadFirstScene(Engine& engine, const Settings& s) {
  std::string name = s.scene;
  if (name.empty()) {
    const auto& order = engine.scenes().buildOrder();
    // front() on an empty list would be undefined behaviour.
    if (order.empty()) {
      Log::Error("No scene to start: content/scenes/build.json lists none");
      return false;
    }
    name = order.front();
  }
  std::string error;
  if (!engine.scenes().LoadNow(name, error)) {
    Log::Error(error);
    return false;
  }
  return true;
}

}  // namespace hb
