/*
 * Registers the session values under their names, so that they can be reached by name as well as
 * from C++. Registration happens during static initialisation, before main starts.
 */
#include "foundation/SessionManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_STATIC_FIELD(SessionManager, CurrentLevel);
HB_STATIC_FIELD(SessionManager, VehicleNo);
HB_STATIC_FIELD(SessionManager, TotolVehicleInLevel);
HB_STATIC_FIELD(SessionManager, GameStart);
HB_STATIC_FIELD(SessionManager, timeI);
HB_STATIC_FIELD(SessionManager, GameComplete);

// The level count never changes: readable by scenarios, not writable.
[[maybe_unused]] static const bool hbTotalLevelsField = [] {
  StaticFields::Add({"TotalLevels",
                     [](const Json&, std::string& err) {
                       // Returning false with a message refuses the write, whatever value was
                       // passed; the getter below still reports 15.
                       err = "TotalLevels cannot be changed";
                       return false;
                     },
                     [](Json& out) { out = SessionManager::TotalLevels; }},
                    "SessionManager");
  return true;
}();

}  // namespace hb
