#include "engine/kit/ads/PlacementAdsSdk.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/kit/ads/AdScreen.h"

namespace hb {

void InstallPlacementAdsSdkService(Engine& engine) { engine.Provide(std::make_shared<PlacementAdsSdk>(engine)); }

PlacementAdsSdk::PlacementAdsSdk(Engine& engine) : engine_(engine) {}

PlacementAdsSdk* PlacementAdsSdk::Of(Engine& engine) { return engine.Get<PlacementAdsSdk>(); }

void PlacementAdsSdk::Initialize(const std::string& gameId, bool testMode) {
  initialized_ = !gameId.empty();
  testMode_ = testMode;
  gameId_ = gameId;
  engine_.log().Write(false, "PlacementAds: initialised with " + gameId + (testMode ? " (test mode)" : ""));
}

void PlacementAdsSdk::AddListener(PlacementAdsListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}
void PlacementAdsSdk::RemoveListener(PlacementAdsListener* listener) { std::erase(listeners_, listener); }

// A listener added during a round waits for the next one. Pointers are compared with the live list
// before use, so one that left and was destroyed meanwhile is not touched.
template <class F>
void PlacementAdsSdk::Notify(F f) {
  // A listener may leave while being told; tell only those still listening.
  std::vector<PlacementAdsListener*> snapshot = listeners_;
  for (PlacementAdsListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

void PlacementAdsSdk::Load(const std::string& placementId) {
  // Counts requests, not loads: asking twice for a placement that is already loading gives 2 here
  // but one notification.
  ++loads_[placementId];
  if (ready_[placementId] || loading_[placementId]) return;
  loading_[placementId] = true;
  calls_.After(settings.loadSeconds, [this, placementId] {
    // Cleared before anyone is told, so a listener can answer an error by calling Load again at
    // once.
    loading_[placementId] = false;
    if (!initialized_) return Notify([&](auto& l) { l.OnPlacementDidError("Ads not initialised"); });
    if (settings.failAllLoads || settings.failingPlacements.count(placementId))
      return Notify([&](auto& l) { l.OnPlacementDidError("No fill for " + placementId); });
    ready_[placementId] = true;
    Notify([&](auto& l) { l.OnPlacementReady(placementId); });
  });
}

bool PlacementAdsSdk::IsReady(const std::string& placementId) const {
  auto it = ready_.find(placementId);
  return initialized_ && it != ready_.end() && it->second;
}

int PlacementAdsSdk::loadRequests(const std::string& placementId) const {
  auto it = loads_.find(placementId);
  return it == loads_.end() ? 0 : it->second;
}

void PlacementAdsSdk::Show() { Show(settings.defaultPlacement); }

void PlacementAdsSdk::Show(const std::string& placementId) {
  AdScreen* screen = engine_.Get<AdScreen>();
  if (!IsReady(placementId) || !screen) {
    Notify([&](auto& l) { l.OnPlacementDidError("Placement " + placementId + " is not ready"); });
    return Notify([&](auto& l) { l.OnPlacementDidFinish(placementId, PlacementShowResult::Failed); });
  }
  bool rewarded = placementId == settings.rewardedPlacement;
  bool shown = screen->Present(rewarded ? AdScreen::Kind::Rewarded : AdScreen::Kind::Interstitial,
                               "placement " + placementId, rewarded ? settings.rewardedSeconds : settings.videoSeconds,
                               [this, placementId](bool watched) {
                                 auto result = watched ? PlacementShowResult::Finished : PlacementShowResult::Skipped;
                                 Notify([&](auto& l) { l.OnPlacementDidFinish(placementId, result); });
                               });
  // A busy screen gives Failed without an error message and leaves the placement ready for another
  // try.
  if (!shown) return Notify([&](auto& l) { l.OnPlacementDidFinish(placementId, PlacementShowResult::Failed); });
  // Spent before the start is announced; a listener that calls Load from OnPlacementDidStart would
  // otherwise be turned away as already ready.
  ready_[placementId] = false;
  Notify([&](auto& l) { l.OnPlacementDidStart(placementId); });
}

void PlacementAdsSdk::BannerShow(const std::string& placementId) {
  // A banner needs a ready placement but does not spend it, and a call made too early is dropped,
  // not remembered.
  if (IsReady(placementId)) bannerVisible_ = true;
}

void PlacementAdsSdk::FrameEnd() { calls_.Advance(engine_.time().unscaledDeltaTime); }

}  // namespace hb
