#include "services/OrtoAdsManager.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/kit/ads/MobileAdsSdk.h"
#include "engine/kit/ads/MobileBannerView.h"
#include "engine/kit/ads/MobileInterstitialAd.h"
#include "engine/kit/ads/MobileRewardedAd.h"
#include "engine/kit/ads/PlacementAdsSdk.h"
#include "services/AdMediationServerController.h"
#include "services/CrossPromoInterstitial.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoConstants.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoNativeAlert.h"
#include "services/OrtoServices.h"
#include "services/OrtoUtils.h"
#include "services/ServerDocumentFetch.h"
#include "services/ServiceInstance.h"

namespace hb {

namespace {
constexpr const char* kRewardedUnavailable = "Rewarded video not available, Try again later.";
// Both reward paths hand this to the callback as its second argument, so a handler that compares
// it depends on the exact text.
constexpr const char* kRewardedTag = "Orto_rewardedReceiveReward";

std::string Name(PlaceholderName p) { return EnumName(p); }
std::string Name(AdNetworkName n) { return EnumName(n); }

// The first match wins if a name is listed twice, and null means it is not listed. The pointer
// leads into the caller's vector, so it holds only until that vector changes.
const PlaceHolder* FindPlaceHolder(const std::vector<PlaceHolder>& list, PlaceholderName name) {
  for (const PlaceHolder& p : list)
    if (p._placeholderName == name) return &p;
  return nullptr;
}
}  // namespace

// Instance and lifecycle ------------------------------------------------------

OrtoAdsManager* OrtoAdsManager::Instance() {
  // The setup lambda captures nothing, so the unary plus can turn it into a plain function
  // pointer.
  return ServiceInstance(&OrtoServices::adsManager, &OrtoServices::inertAdsManager, +[](OrtoAdsManager& m) {
    m._OrtoLogs = true;
    m.engine().world().DontDestroyOnLoad(m.gameObject());
  });
}

bool OrtoAdsManager::IsPresent() { return Instance()->IsLive(); }
bool OrtoAdsManager::IsLive() const { return IsSceneComponent(*this); }

void OrtoAdsManager::Awake() {
  isFromAwake = true;
  OrtoServices* s = ServicesOf(*this);
  // A copy from a scene loaded again stays out of the way: one download and
  // one set of networks per run.
  if (s && s->adsManager && s->adsManager.get() != this) {
    duplicate_ = true;
    return;
  }
  if (s) s->adsManager = Ref<OrtoAdsManager>(this);
  engine().world().DontDestroyOnLoad(gameObject());
}

void OrtoAdsManager::OnEnable() {
  if (OrtoServices* s = ServicesOf(*this); s && !configSub_.connected())
    configSub_ = s->onPopulateOrtoAdsParms.Connect(
        [self = Ref<OrtoAdsManager>(this)] {
          if (self) self->AdMediationServerController_onPopulateOrtoAdsParmsCallback();
        });
}

void OrtoAdsManager::OnDisable() {
  // While disabled, the manager is not told that a configuration was applied; OnEnable subscribes
  // again.
  configSub_.Disconnect();
}

void OrtoAdsManager::Start() {
  if (duplicate_) return;
  _OrtoLogs = true;
  if (OrtoServices* s = ServicesOf(*this)) s->BeginConfigDownloads();
  // Waits for the document as the host can: in this frame, or in place of the next ones.
  StartCoroutine(AdMediationServerController::Instance().DownloadAdsData(*this));
}

void OrtoAdsManager::OnDestroy() {
  // StartUnity gave the network a plain pointer to this object. It has to be withdrawn here, or
  // later notifications would reach a destroyed object; listening_ limits this to a manager that
  // did register.
  if (listening_)
    if (PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>()) sdk->RemoveListener(this);
  listening_ = false;
  crossLoadedSub_.Disconnect();
  crossOpeningSub_.Disconnect();
  crossClosedSub_.Disconnect();
}

void OrtoAdsManager::Log(const std::string& msg) { OrtoLogsManager::DebugLog(*this, msg); }
void OrtoAdsManager::LogError(const std::string& msg) { OrtoLogsManager::DebugLogError(*this, msg); }

bool OrtoAdsManager::ShouldProceedForAds() {
  if (!IsLive()) return false;
  if (!_AllEnabled) Log("Ads are disabled From Server");
  return _AllEnabled;
}

HttpResponse OrtoAdsManager::GetAdsJson(HttpRequest& request) {
  return gameObject() ? GetServerDocument(engine(), request.url) : HttpResponse{};
}

void OrtoAdsManager::ReadJsonAdsDataFromFile() {
  // A missing resource is only logged, and the current settings stay as they are.
  std::optional<std::string> text = Application::LoadTextResource(OrtoConstants::FILE_PATH_ADSDATA);
  if (!text) return Log("ReadJsonAdsDataFromFile() Ads Json Data Not Found");
  Log("jsonString: " + hb::Log::Excerpt(*text));
  AdMediationServerController::Instance().populateOrtoAdsParamsFromFile(*text, *this);
}

void OrtoAdsManager::SaveAdsDataToFile(const std::string&) {}  // nothing is stored on the device

// Network start-up ------------------------------------------------------------

void OrtoAdsManager::AdMediationServerController_onPopulateOrtoAdsParmsCallback() { IntializeAdnetworks(); }

void OrtoAdsManager::IntializeAdnetworks() {
  // With ads off this returns before networksStarted_ is set, so a later configuration that
  // enables them can still start the networks. A duplicate stops here too, although its own
  // OnEnable subscribed to the signal.
  if (!IsLive() || duplicate_ || !Instance()->_AllEnabled) return;
  // The configuration is applied once per run; so are the networks.
  if (networksStarted_) return;
  networksStarted_ = true;
  StartAdmob();
  StartUnity();
  HookUpCrossPromotion();
}

void OrtoAdsManager::StartAdmob() {
  MobileAdsSdk* sdk = engine().Get<MobileAdsSdk>();
  if (!sdk) return;
  const OrtoAdNetworkIDS& ids = _ortoAdNetworkIDS;

  // The gate is asked again before each step. An ad format whose identifier is empty is logged and
  // skipped, without holding up the formats after it.
  if (ShouldProceedForAds()) {
    if (ids._admobAppID.empty()) {
      Log("Admob App Id empty");
    } else {
      sdk->Initialize(_TestMode ? sdk->settings.sampleAppId : ids._admobAppID);
    }
  }
  if (ShouldProceedForAds()) RequestBanner(false);
  if (ShouldProceedForAds()) RequestBanner(true);
  if (ShouldProceedForAds()) {
    if (ids._admobInterstitialID.empty()) Log("AdmobInterstitial ID Empty");
    else {
      // Created once and kept: later reloads call LoadAd on this same object, whereas
      // RequestRewarded makes a new object each time.
      AM_Interstitial = sdk->CreateInterstitial(_TestMode ? sdk->settings.sampleInterstitialId : ids._admobInterstitialID);
      RequestInterstitial(false);
    }
  }
  if (ShouldProceedForAds()) {
    if (ids._admobInterstitialIDHigh.empty()) Log("AdmobInterstitial_High ID Empty");
    else {
      // A separate object with its own identifier, so both variants can be loaded at the same
      // time. In test mode both use the same sample identifier.
      AM_InterstitialHigh =
          sdk->CreateInterstitial(_TestMode ? sdk->settings.sampleInterstitialId : ids._admobInterstitialIDHigh);
      RequestInterstitial(true);
    }
  }
  if (ShouldProceedForAds()) RequestRewarded();
  if (ShouldProceedForAds()) RequestNativeRect();
}

void OrtoAdsManager::RequestBanner(bool second) {
  MobileAdsSdk* sdk = engine().Get<MobileAdsSdk>();
  const OrtoBannerMediation& m = second ? _ortoAdType._ortoBannerMediation2 : _ortoAdType._ortoBannerMediation;
  const std::string& id = second ? _ortoAdNetworkIDS._admobBannerID2 : _ortoAdNetworkIDS._admobBannerID;
  const char* tag = second ? "2" : "";
  if (!m._isEnabled) return Log(std::string("Banner Ad") + tag + " Disbale");
  // Only the first network in the list can own a banner; there is no falling back as with
  // interstitials. With UNITY, ADMOB the first banner is left to StartUnity; with ADMOB, UNITY it
  // is made here. The empty test must come first, because front() on an empty vector is undefined.
  if (m._adNetworkName.empty() || m._adNetworkName.front() != AdNetworkName::ADMOB)
    return Log(std::string("Admob Banner") + tag + " Ad not at No.1 in list");
  // Required in test mode as well, although the sample identifier is then sent in its place.
  if (id.empty()) return Log(std::string("AdmobBanner") + tag + " Id empty");
  auto view = sdk->CreateBannerView(_TestMode ? sdk->settings.sampleBannerId : id,
                                    OrtoUtils::GetAdmobBannerSizeFromOrtoBannerSize(m._size),
                                    OrtoUtils::GetAdmobBannerPosFromOrtoBannerPos(m._position));
  // The view and its network are then recorded together, because show and hide calls compare the
  // network before they touch the view.
  view->LoadAd();
  (second ? bannerView2 : bannerView) = view;
  (second ? _currentBannerNetwork2 : _currentBannerNetwork) = AdNetworkName::ADMOB;
}

void OrtoAdsManager::RequestInterstitial(bool high) {
  std::shared_ptr<MobileInterstitialAd>& ad = high ? AM_InterstitialHigh : AM_Interstitial;
  // Null until StartAdmob has created this variant, which it does not do for an empty identifier.
  if (!ad) return;
  std::string prefix = high ? "AM_Interstitial_High_" : "AM_Interstitial_";
  // Both handlers of one request leave together, so repeated requests never
  // pile up handlers.
  auto ids = std::make_shared<std::pair<Connection, Connection>>();
  // The pair is shared because the first handler is made before the second connection exists; each
  // copy of leave sees whatever is stored in the pair later. Whichever outcome comes first, loaded
  // or failed, drops both handlers.
  auto leave = [ids] {
    ids->first.Disconnect();
    ids->second.Disconnect();
  };
  Ref<OrtoAdsManager> self(this);
  ids->first = ad->OnAdLoaded.Connect([self, prefix, leave](const std::string& args) {
    if (self) self->Log(prefix + "OnAdLoaded " + args);
    leave();
  });
  ids->second = ad->OnAdFailedToLoad.Connect([self, prefix, leave](const std::string& error) {
    if (self) self->Log(prefix + "OnAdFailedToLoad " + error);
    leave();
  });
  // Comes after the handlers are connected, so that a result reported at once is not missed.
  ad->LoadAd();
}

void OrtoAdsManager::RequestRewarded() {
  MobileAdsSdk* sdk = engine().Get<MobileAdsSdk>();
  const std::string& id = _ortoAdNetworkIDS._admobRewardedID;
  if (id.empty()) return Log("Admob Rewarded ID Empty");
  // Each call replaces the ad object, so the handlers below attach to a fresh one and need no
  // disconnecting, unlike those in RequestInterstitial.
  AM_rewardedAd = sdk->CreateRewardedAd(_TestMode ? sdk->settings.sampleRewardedId : id);
  Ref<OrtoAdsManager> self(this);
  AM_rewardedAd->OnAdLoaded.Connect([self](const std::string&) {
    if (self) self->Log("HandleRewardedAdLoaded event received");
  });
  AM_rewardedAd->OnAdFailedToLoad.Connect([self](const std::string& msg) {
    if (self) self->Log("HandleRewardedAdFailedToLoad event received with message: " + msg);
  });
  AM_rewardedAd->OnAdOpening.Connect([self] {
    if (self) self->Log("HandleRewardedAdOpening event received");
  });
  AM_rewardedAd->OnAdFailedToShow.Connect([self](const std::string& msg) {
    if (self) self->Log("HandleRewardedAdFailedToShow event received with message: " + msg);
  });
  AM_rewardedAd->OnUserEarnedReward.Connect([self](double amount, const std::string& type) {
    if (!self) return;
    // to_string gives six decimals, which are trimmed for the log: 10 becomes "10.000000", then
    // "10.", then "10", while 2.5 ends as "2.5". The erase stops at the decimal point, so the zero
    // of the 10 itself survives.
    std::string a = std::to_string(amount);
    a.erase(a.find_last_not_of('0') + 1);
    if (!a.empty() && a.back() == '.') a.pop_back();
    self->Log("HandleRewardedAdRewarded event received for " + a + " " + type);
    // This event alone grants the reward; OnAdClosed only schedules a reload, so a video closed
    // without it grants nothing.
    self->GrantReward();
  });
  AM_rewardedAd->OnAdClosed.Connect([self] {
    if (!self) return;
    self->Log("HandleRewardedAdClosed event received");
    self->StartCoroutine(self->DelayedRewardedReload(AdNetworkName::ADMOB));
  });
  AM_rewardedAd->LoadAd();
}

void OrtoAdsManager::RequestNativeRect() {
  MobileAdsSdk* sdk = engine().Get<MobileAdsSdk>();
  const OrtoNativeRectMediation& m = _ortoAdType._ortoNativeRectMediation;
  if (!m._isEnabled) return Log("Admob Native Rect Disbale");
  if (m._adNetworkName.empty() || m._adNetworkName.front() != AdNetworkName::ADMOB)
    return Log("Admob Native Rect Ad not at No.1 in list");
  if (_ortoAdNetworkIDS._admobNativeRectID.empty()) return Log("Admob Native Rect Id empty");
  nativeRectView = sdk->CreateBannerView(_TestMode ? sdk->settings.sampleBannerId : _ortoAdNetworkIDS._admobNativeRectID,
                                         OrtoUtils::GetAdmobBannerSizeFromOrtoBannerSize(m._size),
                                         OrtoUtils::GetAdmobBannerPosFromOrtoBannerPos(m._position));
  nativeRectView->LoadAd();
  // Keeps the rectangle out of sight until showNativeRect asks for it; RequestBanner makes no such
  // call for the banners.
  nativeRectView->Hide();
  _currentNativeRectNetwork = AdNetworkName::ADMOB;
}

void OrtoAdsManager::StartUnity() {
  if (!ShouldProceedForAds()) return;
  PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>();
  if (!sdk) return;
  if (_ortoAdNetworkIDS._unityAppID.empty()) return Log("Unity App Id empty");
  // This network takes test mode as a flag and keeps the game's own identifier.
  sdk->Initialize(_ortoAdNetworkIDS._unityAppID, _TestMode);
  // Registered before the loads, so that their ready and error notifications reach this object;
  // listening_ records it for OnDestroy.
  sdk->AddListener(this);
  listening_ = true;
  sdk->Load(unityInterstitialPlacement);
  sdk->Load(unityRewardedPlacement);
  // The banner settings are read after the two full-screen placements are loaded, so a disabled
  // banner does not cost those. Only the first banner can come from this network.
  const OrtoBannerMediation& b = _ortoAdType._ortoBannerMediation;
  if (!b._isEnabled) return Log("Unity Banner Ad Disbale");
  if (b._adNetworkName.empty() || b._adNetworkName.front() != AdNetworkName::UNITY)
    return Log("Unity Banner Ad not at No.1 in list");
  sdk->Load(unityBannerPlacement);
  // There is no view object to store here: showBanner and hideBanner go through the SDK when they
  // find this value.
  _currentBannerNetwork = AdNetworkName::UNITY;
}

void OrtoAdsManager::HookUpCrossPromotion() {
  if (!ShouldProceedForAds()) return;
  OrtoServices* s = ServicesOf(*this);
  if (!s || crossLoadedSub_.connected()) return;
  Ref<OrtoAdsManager> self(this);
  crossLoadedSub_ = s->onCrossInterAdLoaded.Connect([self](const std::string& text) {
    if (self) self->Log("_onAdLoaded: " + text);
  });
  crossOpeningSub_ = s->onCrossInterAdOpening.Connect([](const std::string&) {});
  crossClosedSub_ = s->onCrossInterAdClosed.Connect([self](const std::string&) {
    if (self) self->OnCrossPromoClosed();
  });
}

// Interstitials ---------------------------------------------------------------

bool OrtoAdsManager::ShowAdmobInterstitial(bool high) {
  if (!ShouldProceedForAds()) return false;
  const std::string& id = high ? _ortoAdNetworkIDS._admobInterstitialIDHigh : _ortoAdNetworkIDS._admobInterstitialID;
  if (id.empty()) {
    Log(high ? "AdmobInterstitial_High ID Empty" : "AdmobInterstitial ID Empty");
    return false;
  }
  std::shared_ptr<MobileInterstitialAd>& ad = high ? AM_InterstitialHigh : AM_Interstitial;
  if (ad && ad->IsLoaded()) {
    ad->Show();
    return true;
  }
  // A miss asks for a load so that a later call may succeed, and still returns false so that
  // ShowInterstitial can try its next choice at once.
  RequestInterstitial(high);
  return false;
}

void OrtoAdsManager::ShowInterstitial(PlaceholderName placeholderName) {
  if (!ShouldProceedForAds()) return;
  const PlaceHolder* found = FindPlaceHolder(_ortoAdType._ortoInterstitialMediation._placeHolder, placeholderName);
  std::string name = Name(placeholderName);
  if (!found) return Log("ShowInterstitial(): PlaceholderName " + name + " Not Found Write in Json Server File or in Code");
  Log("ShowInterstitial(): PlaceholderName " + name + " Found");
  // Copy: showing an ad may rewrite the configuration records.
  std::vector<AdNetworkName> networks = found->_adNetworkName;
  // The listed order is the priority. With ADMOB, UNITY and no AdMob ad loaded, the first case
  // breaks out of the switch and UNITY is tried; a return ends the walk once an ad is shown. If no
  // network has one, the method ends without telling the caller.
  for (AdNetworkName n : networks) {
    std::string found_line = "ShowInterstitial(): Adnetwork " + Name(n) + " Found";
    switch (n) {
      case AdNetworkName::ADMOB: {
        bool shown = false;
        // The high variant goes first. If it is not loaded, this call has already requested it, so
        // after falling back to the ordinary ad only that one needs the delayed reload, which
        // _isHighECP = false selects.
        if (ShowAdmobInterstitial(true)) {
          Log("ShowInterstitial_High(): Adnetwork " + Name(n) + " Found");
          _isHighECP = true;
          shown = true;
        } else if (ShowAdmobInterstitial(false)) {
          Log(found_line);
          _isHighECP = false;
          shown = true;
        }
        if (shown) {
          StartCoroutine(DelayedInterstitialReload(AdNetworkName::ADMOB));
          return;
        }
        break;
      }
      case AdNetworkName::UNITY: {
        Log(found_line);
        // The interstitial plays whatever the network holds as its default.
        if (ShowUnityPlacement(unityInterstitialPlacement, false, "ShowUnityInterstitial",
                               "Unity Interstitial Ad not available")) {
          StartCoroutine(DelayedInterstitialReload(AdNetworkName::UNITY));
          return;
        }
        break;
      }
      case AdNetworkName::ORTOADS: {
        Log(found_line);
        CrossPromoInterstitial* cross = CrossPromoInterstitial::Instance();
        if (cross && cross->isLoaded()) {
          // Only views the game has not hidden itself are hidden here, and the hide flags stay
          // untouched, so that OnCrossPromoClosed can tell which views to bring back.
          if (_currentBannerNetwork == AdNetworkName::ADMOB && !_isDevBannerHide && bannerView) bannerView->Hide();
          if (_currentNativeRectNetwork == AdNetworkName::ADMOB && !_isDevNativeHide && nativeRectView)
            nativeRectView->Hide();
          // Set before the interstitial is shown, so that showNativeRect does not put the
          // rectangle up while it is open.
          _isCrossInterVisible = true;
          cross->showInterstitial();
          return;
        }
        Log("OrtoAd Ad not available");
        break;
      }
      case AdNetworkName::FACEBOOK: Log(found_line); break;
      case AdNetworkName::APPLOVIN:
      case AdNetworkName::IRONSOURCE: break;
      default: Log("ShowInterstitial(): Adnetwork " + Name(n) + " Not Found Write in Json Server File or in Code");
    }
  }
}

bool OrtoAdsManager::ShowUnityPlacement(const std::string& placement, bool byName, const char* event,
                                        const char* unavailable) {
  PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>();
  if (_ortoAdNetworkIDS._unityAppID.empty()) {
    Log("Unity App Id empty");
    return false;
  }
  if (!sdk || !sdk->IsReady(placement)) {
    Log(unavailable);
    return false;
  }
  // Logged only once the placement has proved ready, so attempts that find no ad are not counted.
  OrtoAnalyticsManager::Instance()->LogEvent(event);
  if (byName) sdk->Show(placement);
  else sdk->Show();
  return true;
}

Task OrtoAdsManager::DelayedInterstitialReload(AdNetworkName network) {
  co_await RealSeconds{1};
  if (network == AdNetworkName::UNITY) {
    if (PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>()) sdk->Load(unityInterstitialPlacement);
  } else if (network == AdNetworkName::ADMOB) {
    // The flag is read after the wait, so the variant of the latest AdMob show is loaded: true for
    // the high one, false for the ordinary one.
    RequestInterstitial(_isHighECP);
  }
}

// Rewarded videos -------------------------------------------------------------

void OrtoAdsManager::ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback) {
  if (!ShouldProceedForAds()) return;
  // Stored before an ad is shown, because the reward comes later through GrantReward or
  // OnPlacementDidFinish. Each call that passes the gate replaces the previous callback, even if
  // no ad can be shown.
  tmpOnRewardedComplete = std::move(rewardedcallback);
  const PlaceHolder* found = FindPlaceHolder(_ortoAdType._ortoRewardedMediation._placeHolder, placeholderName);
  std::string name = Name(placeholderName);
  if (!found)
    return Log("ShowRewardedVideo(): PlaceholderName " + name + " Not Found Write in Json Server File or in Code");
  Log("ShowRewardedVideo(): PlaceholderName " + name + " Found");
  // Copied for the same reason as in ShowInterstitial: found points into the configuration
  // records.
  std::vector<AdNetworkName> networks = found->_adNetworkName;
  for (AdNetworkName n : networks) {
    std::string found_line = "ShowRewardedVideo(): Adnetwork " + Name(n) + " Found";
    switch (n) {
      case AdNetworkName::ADMOB:
        Log(found_line);
        // Unlike the interstitial case, a video that is not loaded is not requested here; the walk
        // just moves on to the next network.
        if (_ortoAdNetworkIDS._admobRewardedID.empty()) {
          Log("AdmobRewarded ID Empty");
        } else if (AM_rewardedAd && AM_rewardedAd->IsLoaded()) {
          OrtoAnalyticsManager::Instance()->LogEvent("showAdmobRewardedAds");
          AM_rewardedAd->Show();
          StartCoroutine(DelayedRewardedReload(AdNetworkName::ADMOB));
          return;
        }
        break;
      case AdNetworkName::UNITY: {
        Log(found_line);
        if (ShowUnityPlacement(unityRewardedPlacement, true, "ShowUnityRewardedAds", "Unity Rewarded Ad not available")) {
          StartCoroutine(DelayedRewardedReload(AdNetworkName::UNITY));
          return;
        }
        break;
      }
      case AdNetworkName::FACEBOOK: Log(found_line); break;
      case AdNetworkName::APPLOVIN:
      case AdNetworkName::IRONSOURCE: break;
      default:
        // An unimplemented network ends the search, without the alert.
        return Log("ShowRewardedVideo(): Adnetwork " + Name(n) + " Not Found Write in Json Server File or in Code");
    }
  }
  // Reached when each listed network was passed over or the list is empty. An unknown placement
  // returns earlier, so the player sees no message for it.
  OrtoNativeAlert::showAlertBox(kRewardedUnavailable);
}

Task OrtoAdsManager::DelayedRewardedReload(AdNetworkName network) {
  co_await RealSeconds{1};
  // AdMob gets a whole new ad object, while the placement network only needs its placement loaded
  // again. For the latter the gate is asked once more, since ads may have been switched off during
  // the wait.
  if (network == AdNetworkName::ADMOB) {
    RequestRewarded();
  } else if (network == AdNetworkName::UNITY && ShouldProceedForAds()) {
    if (PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>()) sdk->Load(unityRewardedPlacement);
  }
}

void OrtoAdsManager::GrantReward() {
  if (AudioService* audio = engine().Get<AudioService>()) audio->SetPause(false);
  // Copy first: the handler may ask for the next video, replacing the stored one.
  if (OnRewardedComplete cb = tmpOnRewardedComplete) cb(kRewardedResultComplete, kRewardedTag);
}

// Placement network notifications ---------------------------------------------

void OrtoAdsManager::OnPlacementReady(const std::string& placementId) { Log("OnUnityAdsReady: " + placementId); }

void OrtoAdsManager::OnPlacementDidFinish(const std::string& placementId, PlacementShowResult result) {
  const char* text = result == PlacementShowResult::Finished  ? "Finished"
                     : result == PlacementShowResult::Skipped ? "Skipped"
                                                              : "Failed";
  Log("OnUnityAdsDidFinish: " + placementId + " " + text);
  if (result != PlacementShowResult::Finished) return;
  if (AudioService* audio = engine().Get<AudioService>()) audio->SetPause(false);
  if (tmpOnRewardedComplete && placementId == unityRewardedPlacement) {
    OnRewardedComplete cb = tmpOnRewardedComplete;
    cb(kRewardedResultComplete, kRewardedTag);
  }
}

void OrtoAdsManager::OnPlacementDidError(const std::string& message) { LogError("OnUnityAdsDidError: " + message); }
void OrtoAdsManager::OnPlacementDidStart(const std::string&) {}

// Banners and native rectangle ------------------------------------------------

void OrtoAdsManager::showBanner() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = false;
  // An AdMob view can be shown directly, but the other network's placement may still be loading,
  // so a coroutine waits for it.
  if (_currentBannerNetwork == AdNetworkName::UNITY) StartCoroutine(ShowUnityBannerWhenReady());
  else if (_currentBannerNetwork == AdNetworkName::ADMOB && bannerView) bannerView->Show();
}

Task OrtoAdsManager::ShowUnityBannerWhenReady() {
  PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>();
  if (!sdk) co_return;
  while (!sdk->IsReady(unityBannerPlacement)) co_await Seconds{0.5};
  // Reached only once the placement is ready, which is polled every half second without a time
  // limit. The position is set before the banner is shown, and comes from the first banner's
  // settings.
  sdk->BannerSetPosition(OrtoUtils::GetUnityBannerPosFromOrtoBannerPos(_ortoAdType._ortoBannerMediation._position));
  sdk->BannerShow(unityBannerPlacement);
}

void OrtoAdsManager::hideBanner() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = true;
  if (_currentBannerNetwork == AdNetworkName::UNITY) {
    if (PlacementAdsSdk* sdk = engine().Get<PlacementAdsSdk>()) sdk->BannerHide();
  } else if (_currentBannerNetwork == AdNetworkName::ADMOB && bannerView) {
    bannerView->Hide();
  }
}

void OrtoAdsManager::showBanner2() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = false;
  // No UNITY branch is needed: RequestBanner sets the second banner's network, and the only value
  // it sets is ADMOB.
  if (_currentBannerNetwork2 == AdNetworkName::ADMOB && bannerView2) bannerView2->Show();
}

void OrtoAdsManager::hideBanner2() {
  if (!ShouldProceedForAds()) return;
  _isDevBannerHide = true;
  if (_currentBannerNetwork2 == AdNetworkName::ADMOB && bannerView2) bannerView2->Hide();
}

void OrtoAdsManager::destroyBanner() {
  if (ShouldProceedForAds() && bannerView) bannerView->Destroy();
}
void OrtoAdsManager::destroyBanner2() {
  if (ShouldProceedForAds() && bannerView2) bannerView2->Destroy();
}
void OrtoAdsManager::destroyNativeRect() {
  if (ShouldProceedForAds() && nativeRectView) nativeRectView->Destroy();
}

void OrtoAdsManager::showNativeRect() {
  if (!ShouldProceedForAds()) return;
  // The wish is recorded before the cross-promotion test, so a rectangle asked for while that
  // interstitial is open appears once OnCrossPromoClosed runs.
  _isDevNativeHide = false;
  if (_isCrossInterVisible) return;
  if (_currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Show();
}

void OrtoAdsManager::hideNativeRect() {
  if (!ShouldProceedForAds()) return;
  _isDevNativeHide = true;
  if (_currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Hide();
}

void OrtoAdsManager::OnCrossPromoClosed() {
  _isCrossInterVisible = false;
  // Brings back only what the game still wants: if it last called showBanner and hideNativeRect,
  // the banner returns and the rectangle stays hidden.
  if (_currentBannerNetwork == AdNetworkName::ADMOB && !_isDevBannerHide && bannerView) bannerView->Show();
  if (_currentNativeRectNetwork == AdNetworkName::ADMOB && !_isDevNativeHide && nativeRectView) nativeRectView->Show();
}

HB_REGISTER(OrtoAdsManager) {
  using M = OrtoAdsManager;
  // The strings are the names by which reflection reaches the fields, so changing one breaks data
  // that still uses the old name.
  t.Field("_OrtoLogs", &M::_OrtoLogs)
      .Field("_AllEnabled", &M::_AllEnabled)
      .Field("_TestMode", &M::_TestMode)
      .Field("_ortoAdType", &M::_ortoAdType)
      .Field("_ortoAdNetworkIDS", &M::_ortoAdNetworkIDS)
      .Field("isFromAwake", &M::isFromAwake)
      .Field("_isDevBannerHide", &M::_isDevBannerHide)
      .Field("_isDevNativeHide", &M::_isDevNativeHide)
      .Field("_isCrossInterVisible", &M::_isCrossInterVisible)
      .Field("_isHighECP", &M::_isHighECP)
      .Field("_currentBannerNetwork", &M::_currentBannerNetwork)
      .Field("_currentBannerNetwork2", &M::_currentBannerNetwork2)
      .Field("_currentNativeRectNetwork", &M::_currentNativeRectNetwork)
      .Field("unityRewardedPlacement", &M::unityRewardedPlacement)
      .Field("unityInterstitialPlacement", &M::unityInterstitialPlacement)
      .Field("unityBannerPlacement", &M::unityBannerPlacement);
  // These methods can be reached by name; ShowRewardedVideo, which takes a callback, is not among
  // them.
  t.Method("showBanner", &M::showBanner)
      .Method("hideBanner", &M::hideBanner)
      .Method("showNativeRect", &M::showNativeRect)
      .Method("hideNativeRect", &M::hideNativeRect)
      .Method("showBanner2", &M::showBanner2)
      .Method("hideBanner2", &M::hideBanner2)
      .Method("destroyBanner", &M::destroyBanner)
      .Method("destroyBanner2", &M::destroyBanner2)
      .Method("destroyNativeRect", &M::destroyNativeRect)
      .Method("ShowInterstitial", &M::ShowInterstitial)
      .Method("IntializeAdnetworks", &M::IntializeAdnetworks)
      .Method("AdMediationServerController_onPopulateOrtoAdsParmsCallback",
              &M::AdMediationServerController_onPopulateOrtoAdsParmsCallback);
  // Configuration first: the other services read the log switch it sets.
  t.ExecutionOrder(-100);
}

}  // namespace hb
