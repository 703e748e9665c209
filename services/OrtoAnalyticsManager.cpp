#include "services/OrtoAnalyticsManager.h"

#include "services/OrtoServices.h"
#include "services/SingleInstance.h"

namespace hb {

OrtoAnalyticsManager* OrtoAnalyticsManager::Instance() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) {
    static OrtoAnalyticsManager inert;  // never in a scene: every operation returns at once
    return &inert;
  }
  if (OrtoAnalyticsManager* m = FindSingleInstance(s->analyticsManager)) return m;
  return &s->inertAnalyticsManager();
}

bool OrtoAnalyticsManager::IsPresent() { return Instance()->IsLive(); }
bool OrtoAnalyticsManager::IsLive() const { return IsSceneComponent(*this); }

void OrtoAnalyticsManager::Awake() {
  if (OrtoServices* s = OrtoServices::Current(); s && !s->analyticsManager)
    s->analyticsManager = Ref<OrtoAnalyticsManager>(this);
  isFromAwake = true;
}
void OrtoAnalyticsManager::OnDestroy() {}

std::string OrtoAnalyticsManager::getStringFromEventType(OrtoAnalyticsEvent event, int number) {
  return OrtoAnalyticsEventWireName(event, number);
}

void OrtoAnalyticsManager::LogEvent(const std::string&) {}
void OrtoAnalyticsManager::LogEvent(OrtoAnalyticsEvent e) { LogEvent(getStringFromEventType(e, 0)); }
void OrtoAnalyticsManager::LogEvent(OrtoAnalyticsEvent e, int number) { LogEvent(getStringFromEventType(e, number)); }

HB_REGISTER(OrtoAnalyticsManager) {
  t.Field("_AnalyticsEnabled", &OrtoAnalyticsManager::_AnalyticsEnabled)
      .Field("_DebugMode", &OrtoAnalyticsManager::_DebugMode);
}

}  // namespace hb
