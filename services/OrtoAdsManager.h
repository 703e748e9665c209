// The single ad component: banners, a native rectangle, interstitials and
// rewarded videos at named placements, mediated between the ad networks as the
// remote ad configuration says.
//
// Reaching it from game code: OrtoAdsManager::Instance() never returns null.
// With no live manager it returns an inert stand-in on which every operation
// does nothing, so
//     OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::LvlSelectNext);
// is always safe. OrtoAdsManager::IsPresent() answers the presence test that
// banner and interstitial callers make first.
#pragma once

#include "engine/core/Reflection.h"
#include "services/OnRewardedComplete.h"
#include "services/PlaceholderName.h"

namespace hb {

class OrtoAdsManager : public Component {
  HB_COMPONENT(OrtoAdsManager)
 public:
  using OnRewardedComplete = hb::OnRewardedComplete;

  // The live manager (found in the loaded scenes and registered when none is
  // registered yet), else the inert stand-in.
  static OrtoAdsManager* Instance();
  static bool IsPresent();
  // Part of a scene and not destroyed; false for the inert stand-in.
  bool IsLive() const;

  void ShowInterstitial(PlaceholderName placeholderName);
  void ShowRewardedVideo(PlaceholderName placeholderName, OnRewardedComplete rewardedcallback);
  void showBanner();
  void hideBanner();
  void showNativeRect();
  void hideNativeRect();

  bool _OrtoLogs = false;
  bool _AllEnabled = false;
  bool _TestMode = false;

  void Awake() override;
  void OnDestroy() override;

 private:
  OnRewardedComplete tmpOnRewardedComplete;
};

}  // namespace hb
