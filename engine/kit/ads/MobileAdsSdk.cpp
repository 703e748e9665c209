#include "engine/kit/ads/MobileAdsSdk.h"

#include "engine/core/Engine.h"
#include "engine/kit/ads/AdScreen.h"
#include "engine/kit/ads/MobileBannerView.h"
#include "engine/kit/ads/MobileInterstitialAd.h"
#include "engine/kit/ads/MobileRewardedAd.h"

namespace hb {

void InstallMobileAdsSdkService(Engine& engine) { engine.Provide(std::make_shared<MobileAdsSdk>(engine)); }

MobileAdsSdk::MobileAdsSdk(Engine& engine) : engine_(engine) {}

MobileAdsSdk* MobileAdsSdk::Of(Engine& engine) { return engine.Get<MobileAdsSdk>(); }

void MobileAdsSdk::Initialize(const std::string& appId) {
  initialized_ = !appId.empty();
  appId_ = appId;
  engine_.log().Write(false, "MobileAds: initialised with " + appId);
}

std::shared_ptr<MobileBannerView> MobileAdsSdk::CreateBannerView(const std::string& unitId, MobileAdSize size,
                                                                 MobileAdPosition position) {
  return std::make_shared<MobileBannerView>(*this, unitId, size, position);
}
std::shared_ptr<MobileInterstitialAd> MobileAdsSdk::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<MobileInterstitialAd>(*this, unitId);
}
std::shared_ptr<MobileRewardedAd> MobileAdsSdk::CreateRewardedAd(const std::string& unitId) {
  return std::make_shared<MobileRewardedAd>(*this, unitId);
}

int MobileAdsSdk::loadRequests(const std::string& unitId) const {
  auto it = loads_.find(unitId);
  return it == loads_.end() ? 0 : it->second;
}

std::string MobileAdsSdk::LoadFailure(const std::string& unitId) const {
  // The first matching reason wins: without initialisation even a unit listed in failingUnits
  // reports the missing set-up and not a missing fill.
  if (!initialized_) return "Mobile ads not initialised";
  if (unitId.empty()) return "Invalid ad unit";
  if (settings.failAllLoads || settings.failingUnits.count(unitId)) return "No fill";
  return "";
}

void MobileAdsSdk::LoadLater(const std::string& unitId, std::weak_ptr<void> alive,
                             std::function<void(const std::string& failure)> done) {
  ++loads_[unitId];
  // The outcome is worked out when the delay ends, not when the load is asked for: a load made
  // before Initialize still succeeds if Initialize runs within the default 0.5 seconds.
  calls_.After(settings.loadSeconds, std::move(alive),
               [this, unitId, done = std::move(done)] { done(LoadFailure(unitId)); });
}

// Unscaled time keeps loads moving while the game is paused.
void MobileAdsSdk::FrameEnd() { calls_.Advance(engine_.time().unscaledDeltaTime); }

// Banner view -----------------------------------------------------------------

MobileBannerView::MobileBannerView(MobileAdsSdk& sdk, std::string unitId, MobileAdSize size, MobileAdPosition position)
    : sdk_(sdk), unitId_(std::move(unitId)), size_(size), position_(position) {}

void MobileBannerView::LoadAd() {
  // A loaded banner may load again, unlike the full-screen ads below; only a pending load or
  // Destroy blocks it.
  if (destroyed_ || loading_) return;
  loading_ = true;
  sdk_.LoadLater(unitId_, weak_from_this(), [this](const std::string& failure) {
    loading_ = false;
    // Destroy does not cancel the pending call, so a banner destroyed while loading is caught here
    // and neither signal fires.
    if (destroyed_) return;
    if (!failure.empty()) return OnAdFailedToLoad.Fire(failure);
    loaded_ = true;
    OnAdLoaded.Fire("banner " + unitId_);
  });
}
void MobileBannerView::Show() { hidden_ = false; }
void MobileBannerView::Hide() { hidden_ = true; }
void MobileBannerView::Destroy() { destroyed_ = true; }

// Interstitial ----------------------------------------------------------------

MobileInterstitialAd::MobileInterstitialAd(MobileAdsSdk& sdk, std::string unitId) : sdk_(sdk), unitId_(std::move(unitId)) {}

void MobileInterstitialAd::LoadAd() {
  if (loading_ || loaded_) return;
  loading_ = true;
  sdk_.LoadLater(unitId_, weak_from_this(), [this](const std::string& failure) {
    loading_ = false;
    if (!failure.empty()) return OnAdFailedToLoad.Fire(failure);
    loaded_ = true;
    OnAdLoaded.Fire("interstitial " + unitId_);
  });
}

void MobileInterstitialAd::Show() {
  AdScreen* screen = sdk_.engine().Get<AdScreen>();
  // Showing too early is silent here; the rewarded ad reports the same case through
  // OnAdFailedToShow.
  if (!loaded_ || !screen) return;
  // The network holds an ad while it is on screen, whoever else lets go of it.
  if (!screen->Present(AdScreen::Kind::Interstitial, "interstitial " + unitId_, sdk_.settings.interstitialSeconds,
                       [keep = shared_from_this()](bool) { keep->OnAdClosed.Fire(); }))
    return;
  // The load is used up only once the screen has accepted the ad, so one refused because another
  // is up can be shown later.
  loaded_ = false;
  ++shows_;
  OnAdOpening.Fire();
}

// Rewarded --------------------------------------------------------------------

MobileRewardedAd::MobileRewardedAd(MobileAdsSdk& sdk, std::string unitId) : sdk_(sdk), unitId_(std::move(unitId)) {}

void MobileRewardedAd::LoadAd() {
  if (loading_ || loaded_ || showing_) return;
  loading_ = true;
  sdk_.LoadLater(unitId_, weak_from_this(), [this](const std::string& failure) {
    loading_ = false;
    if (!failure.empty()) return OnAdFailedToLoad.Fire(failure);
    loaded_ = true;
    OnAdLoaded.Fire("rewarded " + unitId_);
  });
}

void MobileRewardedAd::Show() {
  AdScreen* screen = sdk_.engine().Get<AdScreen>();
  if (!loaded_) return OnAdFailedToShow.Fire("Ad not loaded");
  if (!screen || !screen->Present(AdScreen::Kind::Rewarded, "rewarded " + unitId_, sdk_.settings.rewardedSeconds,
                                  [keep = shared_from_this()](bool watched) {
                                    // Cleared before the signals, so a handler of OnAdClosed can
                                    // call LoadAd for the next ad; LoadAd returns early while
                                    // showing_ is set.
                                    keep->showing_ = false;
                                    if (watched) keep->OnUserEarnedReward.Fire(1.0, "Reward");
                                    keep->OnAdClosed.Fire();
                                  }))
    return OnAdFailedToShow.Fire("Another ad is on screen");
  loaded_ = false;
  showing_ = true;
  OnAdOpening.Fire();
}

}  // namespace hb
