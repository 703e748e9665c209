// The single ad component: banners, a native rectangle, interstitials and
// rewarded videos at named placements, mediated between the two ad networks
// and the cross-promotion interstitial as the remote ad configuration says.
// Every operation is gated by _AllEnabled, which only the configuration turns on.
//
// Reaching it from game code: OrtoAdsManager::Instance() never returns null.
// With no live manager it returns an inert stand-in on which every operation
// does nothing, so
//     OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::LvlSelectNext);
// is always safe. OrtoAdsManager::IsPresent() answers the presence test that
// banner and interstitial callers make first.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "engine/kit/ads/PlacementAdsListener.h"
#include "services/AdNetworkName.h"
#include "services/OnRewardedComplete.h"
#include "services/OrtoAdNetworkIDS.h"
#include "services/OrtoAdType.h"
#include "services/PlaceholderName.h"

namespace hb {

class MobileBannerView;
class MobileInterstitialAd;
class MobileRewardedAd;
struct HttpRequest;
struct HttpResponse;

class OrtoAdsManager : public Component, public PlacementAdsListener {
  HB_COMPONENT(OrtoAdsManager)
 public:
  using OnRewardedComplete = hb::OnRewardedComplete;

  // The live manager (found in the loaded scenes and registered when none is
  // registered yet: its log switch goes on and it survives scene loads), else
  // the inert stand-in.
  static OrtoAdsManager* Instance();
  static bool IsPresent();
  // Part of a scene and not destroyed; false for the inert stand-in.
  bool IsLive() const;

  // Caller interface.
  void ShowInterstitial(PlaceholderName placeholderName);
  void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);
  void showBanner();
  void hideBanner();
  void showNativeRect();
  void hideNativeRect();
  void showBanner2();
  void hideBanner2();
  void destroyBanner();
  void destroyBanner2();
  void destroyNativeRect();

  // The gate of every operation; logs "Ads are disabled From Server" when closed.
  bool ShouldProceedForAds();
  // Starts the networks once a document that enables ads has been applied.
  void IntializeAdnetworks();
  void AdMediationServerController_onPopulateOrtoAdsParmsCallback();

  // Configuration download support (see AdMediationServerController).
  // Sends the request with the configuration timeout and waits for it here.
  HttpResponse GetAdsJson(HttpRequest& request);
  void ReadJsonAdsDataFromFile();
  void SaveAdsDataToFile(const std::string& jsonString);

  // Designer-set, then written by the configuration.
  bool _OrtoLogs = false;
  bool _AllEnabled = false;
  bool _TestMode = false;
  OrtoAdType _ortoAdType;
  OrtoAdNetworkIDS _ortoAdNetworkIDS;

  bool isFromAwake = false;
  bool _isDevBannerHide = false;
  bool _isDevNativeHide = false;
  bool _isCrossInterVisible = false;
  bool _isHighECP = false;
  OnRewardedComplete tmpOnRewardedComplete;

  std::string unityRewardedPlacement = "rewardedVideo";
  std::string unityInterstitialPlacement = "video";
  std::string unityBannerPlacement = "Banner";

  std::shared_ptr<MobileBannerView> bannerView, bannerView2, nativeRectView;
  std::shared_ptr<MobileInterstitialAd> AM_Interstitial, AM_InterstitialHigh;
  std::shared_ptr<MobileRewardedAd> AM_rewardedAd;
  AdNetworkName _currentBannerNetwork = AdNetworkName::NONE;
  AdNetworkName _currentBannerNetwork2 = AdNetworkName::NONE;
  AdNetworkName _currentNativeRectNetwork = AdNetworkName::NONE;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPlacementReady(const std::string& placementId) override;
  void OnPlacementDidFinish(const std::string& placementId, PlacementShowResult result) override;
  void OnPlacementDidError(const std::string& message) override;
  void OnPlacementDidStart(const std::string& placementId) override;

 private:
  void Log(const std::string& msg);
  void LogError(const std::string& msg);
  void StartAdmob();
  void StartUnity();
  void HookUpCrossPromotion();
  void RequestBanner(bool second);
  void RequestInterstitial(bool high);
  void RequestRewarded();
  void RequestNativeRect();
  bool ShowAdmobInterstitial(bool high);
  // Shows a ready placement (by name, or the network's default); logs why not.
  bool ShowUnityPlacement(const std::string& placement, bool byName, const char* event, const char* unavailable);
  void OnCrossPromoClosed();
  Task DelayedInterstitialReload(AdNetworkName network);
  Task DelayedRewardedReload(AdNetworkName network);
  Task ShowUnityBannerWhenReady();
  void GrantReward();

  ScopedConnection configSub_;
  ScopedConnection crossLoadedSub_, crossOpeningSub_, crossClosedSub_;
  bool networksStarted_ = false;
  bool duplicate_ = false;
  bool listening_ = false;
};

}  // namespace hb
