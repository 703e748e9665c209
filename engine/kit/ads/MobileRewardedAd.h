// A rewarded video of the mobile ads network. The reward is reported only when
// the video was watched to its end. One load serves one show.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Signal.h"

namespace hb {

class MobileAdsSdk;

class MobileRewardedAd : public std::enable_shared_from_this<MobileRewardedAd> {
 public:
  MobileRewardedAd(MobileAdsSdk& sdk, std::string unitId);

  void LoadAd();
  bool IsLoaded() const { return loaded_; }
  void Show();

  Signal<const std::string&> OnAdLoaded;
  Signal<const std::string&> OnAdFailedToLoad;  // message
  Signal<> OnAdOpening;
  Signal<const std::string&> OnAdFailedToShow;  // message
  Signal<double, const std::string&> OnUserEarnedReward;  // amount, type
  Signal<> OnAdClosed;

  const std::string& unitId() const { return unitId_; }

 private:
  MobileAdsSdk& sdk_;
  std::string unitId_;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
};

}  // namespace hb
