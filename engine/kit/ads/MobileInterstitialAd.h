// A full-screen interstitial of the mobile ads network. One load serves one show.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"

namespace hb {

class MobileAdsSdk;

class MobileInterstitialAd : public std::enable_shared_from_this<MobileInterstitialAd> {
 public:
  MobileInterstitialAd(MobileAdsSdk& sdk, std::string unitId);

  void LoadAd();
  bool IsLoaded() const { return loaded_; }
  void Show();

  Signal<const std::string&> OnAdLoaded;        // argument: a description of the ad
  Signal<const std::string&> OnAdFailedToLoad;  // argument: the error message
  Signal<> OnAdOpening;
  Signal<> OnAdClosed;

  const std::string& unitId() const { return unitId_; }
  int shows() const { return shows_; }

 private:
  MobileAdsSdk& sdk_;
  std::string unitId_;
  bool loading_ = false;
  bool loaded_ = false;
  int shows_ = 0;
};

}  // namespace hb
