// The one log gate of the publisher services: lines read
// "OrtoLogsManager: <class>: <message>" and print only while the ad manager's
// log switch (_OrtoLogs) is on, errors included.
#pragma once

#include <string_view>

#include "engine/core/Reflection.h"

namespace hb {

class OrtoLogsManager : public Component {
  HB_COMPONENT(OrtoLogsManager)
 public:
  // The registered gate, else the first one in the loaded scenes (which is
  // then registered and kept across scene loads); null when there is none.
  static OrtoLogsManager* Instance();

  // `thisClass` names the caller: a component gives its type name.
  static void DebugLog(const Component& thisClass, std::string_view logstring);
  static void DebugLogError(const Component& thisClass, std::string_view logsstring);
  static void DebugLog(std::string_view className, std::string_view logstring);
  static void DebugLogError(std::string_view className, std::string_view logsstring);

  // Whether the gate is open now.
  static bool Enabled();

  void Awake() override;
};

}  // namespace hb
