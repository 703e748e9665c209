// The simulated mobile ads network: initialised with an app identifier, it
// makes banner views, interstitials and rewarded ads that load after a set
// time of real time (or fail, when told to) and report on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/kit/ads/DelayedCalls.h"
#include "engine/kit/ads/MobileAdFormat.h"
#include "engine/kit/ads/MobileAdsSettings.h"

namespace hb {

class MobileBannerView;
class MobileInterstitialAd;
class MobileRewardedAd;

class MobileAdsSdk : public FrameHooks {
 public:
  explicit MobileAdsSdk(Engine& engine);
  static MobileAdsSdk* Of(Engine& engine);  // null in an engine without one

  MobileAdsSettings settings;

  void Initialize(const std::string& appId);
  bool initialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }

  std::shared_ptr<MobileBannerView> CreateBannerView(const std::string& unitId, MobileAdSize size,
                                                     MobileAdPosition position);
  std::shared_ptr<MobileInterstitialAd> CreateInterstitial(const std::string& unitId);
  std::shared_ptr<MobileRewardedAd> CreateRewardedAd(const std::string& unitId);

  // Load requests made per unit identifier so far.
  int loadRequests(const std::string& unitId) const;
  // Why a load of `unitId` fails now, or "" when it succeeds.
  std::string LoadFailure(const std::string& unitId) const;
  // Counts a load of `unitId`; once the load time has passed, and while `alive`
  // lives, tells `done` on the main thread why it failed ("" when it loaded).
  void LoadLater(const std::string& unitId, std::weak_ptr<void> alive,
                 std::function<void(const std::string& failure)> done);
  Engine& engine() { return engine_; }

  void FrameEnd() override;

 private:
  Engine& engine_;
  bool initialized_ = false;
  std::string appId_;
  DelayedCalls calls_;
  std::map<std::string, int> loads_;
};

}  // namespace hb
