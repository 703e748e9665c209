// Registration of the foundation module: every type, static field, service,
// scenario step and asset loader it brings.
#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"

#include "foundation/GTSoundManager.h"
#include "foundation/SessionManager.h"

namespace hb {

void RegisterFoundation(Registry& r) {
  if (!r.Begin("Foundation")) return;
  r.Type<GTSoundManager>();
  r.StaticField("SessionManager", "CurrentLevel", SessionManager::CurrentLevel);
  r.StaticField("SessionManager", "VehicleNo", SessionManager::VehicleNo);
  r.StaticField("SessionManager", "TotolVehicleInLevel", SessionManager::TotolVehicleInLevel);
  r.StaticField("SessionManager", "GameStart", SessionManager::GameStart);
  r.StaticField("SessionManager", "timeI", SessionManager::timeI);
  r.StaticField("SessionManager", "GameComplete", SessionManager::GameComplete);
  // The level count never changes: readable by scenarios, not writable.
  r.StaticField("SessionManager", {"TotalLevels",
                                   [](const Json&, std::string& err) {
                                     err = "TotalLevels cannot be changed";
                                     return false;
                                   },
                                   [](Json& out) { out = SessionManager::TotalLevels; }});
}

}  // namespace hb
