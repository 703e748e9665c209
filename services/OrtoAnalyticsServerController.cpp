#include "services/OrtoAnalyticsServerController.h"

#include "engine/core/Application.h"
#include "engine/core/RunningEngine.h"
#include "engine/http/HttpClient.h"
#include "services/OrtoAllPluginsDonotDestroy.h"
#include "services/OrtoAnalyticConstants.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/OrtoUtils.h"
#include "services/ServerDocumentFetch.h"

namespace hb {

namespace {
constexpr const char* kClass = "OrtoAnalyticsServerController";
void Info(const std::string& m) { OrtoLogsManager::DebugLog(kClass, m); }
void Error(const std::string& m) { OrtoLogsManager::DebugLogError(kClass, m); }
}  // namespace

OrtoAnalyticsServerController& OrtoAnalyticsServerController::Instance() {
  static OrtoAnalyticsServerController detached;  // used only when no engine runs
  OrtoServices* s = RunningService<OrtoServices>();
  return s ? s->analyticsServer() : detached;
}

Task OrtoAnalyticsServerController::DownloadAllJsonData(OrtoAnalyticsManager& manager) {
  baseURL = OrtoUtils::GetDomainStringFromEnum(OrtoAllPluginsDonotDestroy::SelectedDomain());
  if (baseURL.empty()) {
    Error("Dear Developer Select Domain Name");
    co_return;
  }
  baseURL += OrtoAnalyticsURL;
  packagesURL = Application::identifier() + ".json";
  if (!manager.IsLive()) co_return;
  co_await FetchServerDocument(manager, OrtoUtils::FileURL(baseURL, packagesURL), std::move(pending_), packagesURL, kClass,
                               "AllJsonData: ",
                               [this, &manager](const JsonNode& doc) { populateOrtoAnalyticsParamsFromResponse(doc, manager); });
}

void OrtoAnalyticsServerController::BeginDownload(OrtoAnalyticsManager& manager) {
  std::string base = OrtoUtils::GetDomainStringFromEnum(OrtoAllPluginsDonotDestroy::SelectedDomain());
  if (base.empty() || !manager.IsLive() || pending_) return;
  pending_ = StartServerDocument(manager.engine(), OrtoUtils::FileURL(base + OrtoAnalyticsURL, Application::identifier() + ".json"));
}

void OrtoAnalyticsServerController::populateOrtoAnalyticsParamsFromFile(const std::string& text,
                                                                        OrtoAnalyticsManager& manager) {
  std::optional<JsonNode> doc = JsonNode::Parse(text);
  if (doc) populateOrtoAnalyticsParamsFromResponse(*doc, manager);
  else PopulateOrtoAnalyticsParamsEmpty(manager);
}

// Returns the manager to its switched-off defaults without firing the settings signal.
void OrtoAnalyticsServerController::PopulateOrtoAnalyticsParamsEmpty(OrtoAnalyticsManager& manager) {
  manager._AnalyticsEnabled = false;
  manager._DebugMode = false;
  manager._adAnalyticsIDS = OrtoAdAnalyticsIDS{};
}

void OrtoAnalyticsServerController::populateOrtoAnalyticsParamsFromResponse(const JsonNode& doc,
                                                                            OrtoAnalyticsManager& manager) {
  JsonNode enabled = doc[OrtoAnalyticConstants::KEY_AnalyticsEnabled];
  if (!(enabled.Exists() && enabled.AsBool())) return Info("Analytics are Disabled From Server Side");
  manager._AnalyticsEnabled = true;
  Info("Analytics are enabled From Server Side");
  if (JsonNode debug = doc[OrtoAnalyticConstants::KEY_DebugMode]; debug.Exists()) manager._DebugMode = debug.AsBool();
  JsonNode ids = doc[OrtoAnalyticConstants::KEY_AnalyticsIDs];
  if (ids.Exists()) {
    OrtoAdAnalyticsIDS r;
    r._FlurryID = ids[OrtoAnalyticConstants::KEY_FlurryID].AsOptString().value_or("");
    r._OneSignalID = ids[OrtoAnalyticConstants::KEY_OneSignalID].AsOptString().value_or("");
    manager._adAnalyticsIDS = std::move(r);
  } else {
    Error("Error in json response format");
  }
  if (services_) services_->onPopulateOrtoAnalyticsParms.Fire();
}

}  // namespace hb
