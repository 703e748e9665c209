// The simulated placement ads network: initialised with (game identifier,
// test mode), it loads named placements, tells its listeners when they are
// ready, plays them full screen and shows a banner placement at a position.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/kit/ads/DelayedCalls.h"
#include "engine/kit/ads/PlacementAdsListener.h"
#include "engine/kit/ads/PlacementAdsSettings.h"

namespace hb {

enum class PlacementBannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };

class PlacementAdsSdk : public FrameHooks {
 public:
  explicit PlacementAdsSdk(Engine& engine);
  static PlacementAdsSdk* Of(Engine& engine);  // null in an engine without one

  PlacementAdsSettings settings;

  void Initialize(const std::string& gameId, bool testMode);
  bool initialized() const { return initialized_; }
  bool testMode() const { return testMode_; }
  const std::string& gameId() const { return gameId_; }
  // A listener must leave before it is destroyed.
  void AddListener(PlacementAdsListener* listener);
  void RemoveListener(PlacementAdsListener* listener);

  void Load(const std::string& placementId);
  bool IsReady(const std::string& placementId) const;
  void Show();
  void Show(const std::string& placementId);

  void BannerSetPosition(PlacementBannerPosition position) { bannerPosition_ = position; }
  void BannerShow(const std::string& placementId);
  void BannerHide() { bannerVisible_ = false; }
  bool bannerVisible() const { return bannerVisible_; }
  PlacementBannerPosition bannerPosition() const { return bannerPosition_; }

  int loadRequests(const std::string& placementId) const;
  void FrameEnd() override;

 private:
  template <class F>
  void Notify(F f);
  Engine& engine_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::vector<PlacementAdsListener*> listeners_;
  std::map<std::string, bool> ready_;
  std::map<std::string, bool> loading_;
  std::map<std::string, int> loads_;
  DelayedCalls calls_;
  bool bannerVisible_ = false;
  PlacementBannerPosition bannerPosition_ = PlacementBannerPosition::TopRight;
};

}  // namespace hb
