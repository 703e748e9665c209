#include "services/CrossPromoInterstitial.h"

#include "engine/core/RunningEngine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/SingleInstance.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/PromoRotation.h"
#include "services/PromotedApps.h"
#include "services/ServiceInstance.h"

namespace hb {

CrossPromoInterstitial* CrossPromoInterstitial::Instance() {
  OrtoServices* s = RunningService<OrtoServices>();
  return s ? s->crossPromoInterstitial.get() : nullptr;
}

void CrossPromoInterstitial::Awake() {
  if (OrtoServices* s = ServicesOf(*this)) ClaimInstance(s->crossPromoInterstitial, this, SingletonVariant::SurvivesDuplicatesRemoved);
}

void CrossPromoInterstitial::Start() {
  _crossPromoAppsData.clear();
  CallOnClick(_installButton, *this, &CrossPromoInterstitial::OnClick);
  ListenForApps(&OrtoServices::onInterstitialLoaded, loadedSub_, *this, &CrossPromoInterstitial::OnInterstitialLoaded);
}

void CrossPromoInterstitial::OnDestroy() {
  loadedSub_.Disconnect();
}

void CrossPromoInterstitial::OnInterstitialLoaded(const std::vector<AppDetails>& apps) {
  OrtoLogsManager::DebugLog(*this, "CrossPromotionServerController__onInterstitialLoaded()");
  if (apps.empty()) return;
  if (OrtoServices* s = ServicesOf(*this)) s->onCrossInterAdLoaded.Fire("Interstitial");
  _isLoaded = true;
  _crossPromoAppsData = apps;
  maxCount = 2 * static_cast<int>(apps.size());
  ShowCurrent();
}

void CrossPromoInterstitial::ShowCurrent() {
  if (const AppDetails* app = PromoAt(_crossPromoAppsData, currentIndex))
    ShowPromotedApp(*app, _adImage.get(), currentURL, currentPackage);
}

void CrossPromoInterstitial::showInterstitial() {
  if (!_isLoaded) return;
  if (OrtoServices* s = ServicesOf(*this)) s->onCrossInterAdOpening.Fire("video");
  if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(true);
  showing_ = true;
  OrtoAnalyticsManager::Instance()->LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::hideInterstitial() {
  if (!showing_) return;  // only an interstitial on screen can be closed
  showing_ = false;
  if (OrtoServices* s = ServicesOf(*this)) s->onCrossInterAdClosed.Fire("video");
  if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(false);
  ++imprCount;
  if (imprCount >= maxCount) _isLoaded = false;
  if (_crossPromoAppsData.empty()) return;
  currentIndex = (currentIndex + 1) % static_cast<int>(_crossPromoAppsData.size());
  ShowCurrent();
}

void CrossPromoInterstitial::OnClick() {
  // This must come before hiding, because hideInterstitial replaces the link and package with
  // those of the next game.
  OpenPromotedApp("cp_inter_clk_" + currentPackage, currentURL);
  hideInterstitial();
}

HB_REGISTER(CrossPromoInterstitial) {
  using C = CrossPromoInterstitial;
  // The list of games and showing_ are not registered: both are filled while the game runs.
  t.Field("_interstitialPanel", &C::_interstitialPanel)
      .Field("_installButton", &C::_installButton)
      .Field("_adImage", &C::_adImage)
      .Field("currentIndex", &C::currentIndex)
      .Field("_isLoaded", &C::_isLoaded)
      .Field("currentURL", &C::currentURL)
      .Field("currentPackage", &C::currentPackage)
      .Field("imprCount", &C::imprCount)
      .Field("maxCount", &C::maxCount);
  t.Method("showInterstitial", &C::showInterstitial)
      .Method("hideInterstitial", &C::hideInterstitial)
      .Method("OnClick", &C::OnClick);
}

}  // namespace hb
