// Turns the game's analytics calls into event names for the two analytics
// back ends, once the analytics document has switched analytics on.
//
// OrtoAnalyticsManager::Instance() never returns null: with no live manager it
// returns an inert stand-in on which LogEvent does nothing, so
//     OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayBtn);
// is always safe.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "services/OrtoAnalyticsEvent.h"

namespace hb {

class OrtoAnalyticsManager : public Component {
  HB_COMPONENT(OrtoAnalyticsManager)
 public:
  static OrtoAnalyticsManager* Instance();
  static bool IsPresent();
  bool IsLive() const;

  void LogEvent(const std::string& EventName);
  void LogEvent(OrtoAnalyticsEvent ortoAnalyticsEvent);
  void LogEvent(OrtoAnalyticsEvent ortoAnalyticsEvent, int number);
  static std::string getStringFromEventType(OrtoAnalyticsEvent event, int number);

  bool isFromAwake = false;
  bool _AnalyticsEnabled = false;
  bool _DebugMode = false;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hb
