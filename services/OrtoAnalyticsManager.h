// Turns the game's analytics calls into event names for the two analytics
// back ends, once the analytics document has switched analytics on. On its
// first frame it fetches that document and sends three start-up events.
//
// OrtoAnalyticsManager::Instance() never returns null: with no live manager it
// returns an inert stand-in on which LogEvent does nothing, so
//     OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayBtn);
// is always safe.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "services/OrtoAdAnalyticsIDS.h"
#include "services/OrtoAnalyticsEvent.h"

namespace hb {

struct HttpRequest;
struct HttpResponse;

class OrtoAnalyticsManager : public Component {
  HB_COMPONENT(OrtoAnalyticsManager)
 public:
  // The registered manager, else the first in the loaded scenes (registered
  // then and kept across scene loads), else the inert stand-in.
  static OrtoAnalyticsManager* Instance();
  static bool IsPresent();
  bool IsLive() const;

  void LogEvent(const std::string& EventName);
  void LogEvent(OrtoAnalyticsEvent ortoAnalyticsEvent);
  void LogEvent(OrtoAnalyticsEvent ortoAnalyticsEvent, int number);
  static std::string getStringFromEventType(OrtoAnalyticsEvent event, int number);

  void IntializeNetworks();
  HttpResponse GetAdsJson(HttpRequest& request);
  void ReadJsonAdsDataFromFile();
  void SaveAdsDataToFile(const std::string& jsonString);

  bool isFromAwake = false;
  bool _AnalyticsEnabled = false;
  bool _DebugMode = false;
  OrtoAdAnalyticsIDS _adAnalyticsIDS;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

 private:
  void Log(const std::string& msg);
  // The first frame's download, then the three start-up events.
  Task StartUp();
  ScopedConnection configSub_;
  bool duplicate_ = false;
};

}  // namespace hb
