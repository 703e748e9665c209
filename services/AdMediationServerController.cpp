#include "services/AdMediationServerController.h"

#include "engine/core/Application.h"
#include "engine/core/RunningEngine.h"
#include "engine/http/HttpClient.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAllPluginsDonotDestroy.h"
#include "services/OrtoConstants.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/OrtoUtils.h"
#include "services/ServerDocumentFetch.h"

namespace hb {

namespace {
constexpr const char* kClass = "AdMediationServerController";
void Info(const std::string& m) { OrtoLogsManager::DebugLog(kClass, m); }
void Error(const std::string& m) { OrtoLogsManager::DebugLogError(kClass, m); }

// Serves the two banner slots and the native rectangle, which share these four fields. The network
// list is emptied first because the loop appends, and its order is the document's.
template <class Slot>
void ReadBannerLike(const JsonNode& n, Slot& slot) {
  slot._isEnabled = n[OrtoConstants::KEY_Enabled].AsBool();
  slot._position = OrtoUtils::GetBannerPositionEnumFromString(n[OrtoConstants::KEY_Position].AsString());
  slot._size = OrtoUtils::GetBannerSizeEnumFromString(n[OrtoConstants::KEY_Size].AsString());
  slot._adNetworkName.clear();
  for (const JsonNode& e : n[OrtoConstants::KEY_Network].Elements())
    slot._adNetworkName.push_back(OrtoUtils::GetNetworkNameEnumFromString(e.AsString()));
}

// Strings as they stand; a missing or non-text value reads as not configured.
std::string Id(const JsonNode& ids, const char* key) { return ids[key].AsOptString().value_or(""); }
}  // namespace

AdMediationServerController& AdMediationServerController::Instance() {
  static AdMediationServerController detached;  // used only when no engine runs
  OrtoServices* s = RunningService<OrtoServices>();
  return s ? s->adMediationServer() : detached;
}

Task AdMediationServerController::DownloadAdsData(OrtoAdsManager& manager) {
  baseURL = OrtoUtils::GetDomainStringFromEnum(OrtoAllPluginsDonotDestroy::SelectedDomain());
  if (baseURL.empty()) {
    Error("Dear Developer Select Domain Name For Cross Promotion");
    co_return;
  }
  baseURL += AdsMediationURL;
  packagesURL = Application::identifier() + ".json";
  if (!manager.IsLive()) co_return;
  co_await FetchServerDocument(manager, OrtoUtils::FileURL(baseURL, packagesURL), std::move(pending_), packagesURL, kClass,
                               "AllDataJson: ",
                               [this, &manager](const JsonNode& doc) { populateOrtoAdsParamsFromResponse(doc, manager); });
}

void AdMediationServerController::BeginDownload(OrtoAdsManager& manager) {
  std::string base = OrtoUtils::GetDomainStringFromEnum(OrtoAllPluginsDonotDestroy::SelectedDomain());
  if (base.empty() || !manager.IsLive() || pending_) return;
  pending_ = StartServerDocument(manager.engine(), OrtoUtils::FileURL(base + AdsMediationURL, Application::identifier() + ".json"));
}

// Text that does not parse leaves the manager in the same state as a document with ads disabled.
void AdMediationServerController::populateOrtoAdsParamsFromFile(const std::string& text, OrtoAdsManager& manager) {
  std::optional<JsonNode> doc = JsonNode::Parse(text);
  if (doc) populateOrtoAdsParamsFromResponse(*doc, manager);
  else populateOrtoAdsParamsEmpty(manager);
}

void AdMediationServerController::populateOrtoAdsParamsEmpty(OrtoAdsManager& manager) {
  // Logging is on after a reset, even if the document that led here had just switched it off.
  manager._OrtoLogs = true;
  manager._AllEnabled = false;
  manager._TestMode = false;
  manager._ortoAdNetworkIDS = OrtoAdNetworkIDS{};
  manager._ortoAdType = OrtoAdType{};
}

// Appends one entry per member and does not clear `out`, so the caller passes an empty list. An
// empty placeholder object counts as success with no entries; false means that the object itself
// is missing.
bool AdMediationServerController::ReadPlacements(const JsonNode& section, std::vector<PlaceHolder>& out) {
  JsonNode placeholders = section[OrtoConstants::KEY_placeholder];
  if (!placeholders.IsObject()) return false;
  for (const auto& [key, value] : placeholders.Members()) {
    PlaceHolder p;
    p._placeholderName = OrtoUtils::GetPlaceholderNameEnumFromString(key);
    for (const JsonNode& e : value[OrtoConstants::KEY_Network].Elements())
      p._adNetworkName.push_back(OrtoUtils::GetNetworkNameEnumFromString(e.AsString()));
    out.push_back(std::move(p));
  }
  return true;
}

void AdMediationServerController::populateOrtoAdsParamsFromResponse(const JsonNode& doc, OrtoAdsManager& manager) {
  JsonNode logs = doc[OrtoConstants::KEY_OrtoLogs];
  if (logs.Exists() && logs.AsBool()) {
    manager._OrtoLogs = true;
    Info("OrtoLogs are enabled From Server Side");
  } else {
    Info("OrtoLogs are Disabled From Server Side");
    manager._OrtoLogs = logs.AsBool();
  }

  JsonNode all = doc[OrtoConstants::KEY_AllEnabled];
  if (!(all.Exists() && all.AsBool())) {
    Info("Ads are Disabled From Server Side");
    return populateOrtoAdsParamsEmpty(manager);
  }
  manager._AllEnabled = true;
  Info("Ads are enabled From Server Side");

  if (JsonNode test = doc[OrtoConstants::KEY_TestMode]; test.Exists()) manager._TestMode = test.AsBool();

  JsonNode ids = doc[OrtoConstants::KEY_AdIDs];
  if (ids.Exists()) {
    OrtoAdNetworkIDS r;
    r._admobAppID = Id(ids, OrtoConstants::KEY_AdmobAppID);
    r._admobBannerID = Id(ids, OrtoConstants::KEY_AdmobBannerID);
    r._admobBannerID2 = Id(ids, OrtoConstants::KEY_AdmobBannerID2);
    r._admobInterstitialID = Id(ids, OrtoConstants::KEY_AdmobInterstitialID);
    r._admobInterstitialIDHigh = Id(ids, OrtoConstants::KEY_AdmobInterstitialIDHigh);
    r._admobRewardedID = Id(ids, OrtoConstants::KEY_AdmobRewardedID);
    r._admobNativeRectID = Id(ids, OrtoConstants::KEY_AdmobNativeRectID);
    r._unityAppID = Id(ids, OrtoConstants::KEY_UnityAppID);
    r._fbBannerID = Id(ids, OrtoConstants::KEY_FBBannerID);
    r._fbInterID = Id(ids, OrtoConstants::KEY_FBInterID);
    r._fbRewardedID = Id(ids, OrtoConstants::KEY_FBRewardedID);
    r._ISAPPID = Id(ids, OrtoConstants::KEY_ISAPPID);
    r._AppLovinSDKKey = Id(ids, OrtoConstants::KEY_AppLovinSDKKey);
    r._MopubBannerID = Id(ids, OrtoConstants::KEY_MopubBannerID);
    r._MopubInterstitialID = Id(ids, OrtoConstants::KEY_MopubInterstitialID);
    r._MopubRewardedID = Id(ids, OrtoConstants::KEY_MopubRewardedID);
    manager._ortoAdNetworkIDS = std::move(r);
  } else {
    Error("Error in json response format");
  }

  JsonNode type = doc[OrtoConstants::KEY_ADTYPE];
  if (!type.Exists()) return;

  manager._ortoAdType = OrtoAdType{};
  OrtoAdType& t = manager._ortoAdType;
  ReadBannerLike(type[OrtoConstants::KEY_BanerAd], t._ortoBannerMediation);
  ReadBannerLike(type[OrtoConstants::KEY_BanerAd2], t._ortoBannerMediation2);
  // A section without its placement object ends the reading: what was read
  // stays, and no network starts.
  if (!ReadPlacements(type[OrtoConstants::KEY_Interstitial], t._ortoInterstitialMediation._placeHolder)) return;
  if (!ReadPlacements(type[OrtoConstants::KEY_Rewarded], t._ortoRewardedMediation._placeHolder)) return;
  ReadBannerLike(type[OrtoConstants::KEY_NativeRect], t._ortoNativeRectMediation);

  if (services_ && !services_->onPopulateOrtoAdsParms.empty()) services_->onPopulateOrtoAdsParms.Fire();
}

}  // namespace hb
