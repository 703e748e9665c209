#include "services/OrtoAnalyticsManager.h"

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/kit/analytics/KeyedAnalyticsBackend.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "services/OrtoAllPluginsDonotDestroy.h"
#include "services/OrtoAnalyticConstants.h"
#include "services/OrtoAnalyticsServerController.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/ServerDocumentFetch.h"
#include "services/ServiceInstance.h"

namespace hb {

OrtoAnalyticsManager* OrtoAnalyticsManager::Instance() {
  // The lambda keeps the manager's object across scene loads; the unary plus turns it into a plain
  // function pointer.
  return ServiceInstance(&OrtoServices::analyticsManager, &OrtoServices::inertAnalyticsManager,
                         +[](OrtoAnalyticsManager& m) { m.engine().world().DontDestroyOnLoad(m.gameObject()); });
}

bool OrtoAnalyticsManager::IsPresent() { return Instance()->IsLive(); }
bool OrtoAnalyticsManager::IsLive() const { return IsSceneComponent(*this); }

void OrtoAnalyticsManager::Log(const std::string& msg) { OrtoLogsManager::DebugLog(*this, msg); }

void OrtoAnalyticsManager::Awake() {
  OrtoServices* s = ServicesOf(*this);
  if (s && (!s->analyticsManager || s->analyticsManager.get() == this)) {
    s->analyticsManager = Ref<OrtoAnalyticsManager>(this);
    engine().world().DontDestroyOnLoad(gameObject());
  } else if (s) {
    duplicate_ = true;  // a copy from a scene loaded again: no second download or start-up events
  }
  isFromAwake = true;
}

void OrtoAnalyticsManager::OnEnable() {
  if (OrtoServices* s = ServicesOf(*this); s && !configSub_.connected())
    configSub_ = s->onPopulateOrtoAnalyticsParms.Connect([self = Ref<OrtoAnalyticsManager>(this)] {
      if (self) self->IntializeNetworks();
    });
}

void OrtoAnalyticsManager::OnDisable() {
  configSub_.Disconnect();
}

void OrtoAnalyticsManager::Start() {
  if (duplicate_) return;
  if (OrtoServices* s = ServicesOf(*this)) s->BeginConfigDownloads();
  StartCoroutine(StartUp());
}

Task OrtoAnalyticsManager::StartUp() {
  co_await OrtoAnalyticsServerController::Instance().DownloadAllJsonData(*this);
  LogEvent(EnumName(OrtoAnalyticsEvent::GameLaunch) + "_" + Application::identifier());
  LogEvent(EnumName(OrtoAnalyticsEvent::VersionNo) + "_" + Application::version());
  LogEvent(EnumName(OrtoAnalyticsEvent::DomainName) + "_" + EnumName(OrtoAllPluginsDonotDestroy::SelectedDomain()));
}

void OrtoAnalyticsManager::OnApplicationQuit() {
  if (!duplicate_) LogEvent("OnApplicationQuit");  // one quit event per run, whatever copies a reload left
}

HttpResponse OrtoAnalyticsManager::GetAdsJson(HttpRequest& request) {
  return gameObject() ? GetServerDocument(engine(), request.url) : HttpResponse{};
}

void OrtoAnalyticsManager::ReadJsonAdsDataFromFile() {
  std::optional<std::string> text = Application::LoadTextResource(OrtoAnalyticConstants::FILE_PATH_AnalyticData);
  // A missing resource leaves the current settings alone, whereas text that does not parse resets
  // them in the controller.
  if (!text) return OrtoLogsManager::DebugLogError(*this, "ReadJsonAdsDataFromFile() Analytics Json Data Not Found");
  Log("jsonString: " + hb::Log::Excerpt(*text));
  OrtoAnalyticsServerController::Instance().populateOrtoAnalyticsParamsFromFile(*text, *this);
}

void OrtoAnalyticsManager::SaveAdsDataToFile(const std::string&) {}  // nothing is stored on the device

void OrtoAnalyticsManager::IntializeNetworks() {
  if (!IsLive() || !_AnalyticsEnabled) return;
  if (_adAnalyticsIDS._FlurryID.empty()) return Log("Flurry Id empty");
  KeyedAnalyticsBackend* keyed = engine().Get<KeyedAnalyticsBackend>();
  // The settings signal fires each time an enabled document is applied, so this can run again
  // after the back end has started.
  if (!keyed || keyed->started()) return;  // started at most once per run
  KeyedAnalyticsBackend::StartOptions options;
  options.crashReporting = true;
  options.logging = _DebugMode;
  options.logLevel = KeyedAnalyticsBackend::LogLevel::Verbose;
  keyed->Start(_adAnalyticsIDS._FlurryID, options);
}

std::string OrtoAnalyticsManager::getStringFromEventType(OrtoAnalyticsEvent event, int number) {
  return OrtoAnalyticsEventWireName(event, number);
}

// Checks run from the cheapest reason to drop an event to the delivery itself. The back ends are
// independent: an empty _FlurryID skips the keyed one, but the named one still gets the event.
void OrtoAnalyticsManager::LogEvent(const std::string& name) {
  if (!IsLive()) return;
  if (!isFromAwake) return OrtoLogsManager::DebugLogError(*this, "LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
  if (!_AnalyticsEnabled) return Log("Analytics are disabled From Server");
  if (_DebugMode) Log("OrtoAnalytics EVENT: " + name);
  if (!_adAnalyticsIDS._FlurryID.empty()) {
    if (KeyedAnalyticsBackend* keyed = engine().Get<KeyedAnalyticsBackend>()) keyed->LogEvent(name);
  } else {
    Log("Flurry Id empty");
  }
  if (NamedEventAnalyticsBackend* named = engine().Get<NamedEventAnalyticsBackend>()) named->LogEvent(name);
}

// Uses number 0, so a numbered event sent this way reads, for example, "level_0_play".
void OrtoAnalyticsManager::LogEvent(OrtoAnalyticsEvent e) { LogEvent(getStringFromEventType(e, 0)); }
void OrtoAnalyticsManager::LogEvent(OrtoAnalyticsEvent e, int number) { LogEvent(getStringFromEventType(e, number)); }

HB_REGISTER(OrtoAnalyticsManager) {
  using M = OrtoAnalyticsManager;
  t.Field("isFromAwake", &M::isFromAwake)
      .Field("_AnalyticsEnabled", &M::_AnalyticsEnabled)
      .Field("_DebugMode", &M::_DebugMode)
      .Field("_adAnalyticsIDS", &M::_adAnalyticsIDS);
  // LogEvent has three overloads, so the cast is needed to pick the one taking a string.
  t.Method("LogEvent", static_cast<void (M::*)(const std::string&)>(&M::LogEvent))
      .Method("IntializeNetworks", &M::IntializeNetworks);
  // After the ad manager: its first frame sets the log switch these lines need.
  t.ExecutionOrder(-90);
}

}  // namespace hb
