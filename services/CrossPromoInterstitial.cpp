#include "services/CrossPromoInterstitial.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"

namespace hb {

CrossPromoInterstitial* CrossPromoInterstitial::Instance() {
  OrtoServices* s = OrtoServices::Current();
  return s ? s->crossPromoInterstitial.get() : nullptr;
}

void CrossPromoInterstitial::Awake() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) return;
  if (s->crossPromoInterstitial && s->crossPromoInterstitial.get() != this) {
    engine().world().Destroy(gameObject());  // a later copy from a reloaded scene
    return;
  }
  s->crossPromoInterstitial = Ref<CrossPromoInterstitial>(this);
  engine().world().DontDestroyOnLoad(gameObject());
}

void CrossPromoInterstitial::Start() {
  _crossPromoAppsData.clear();
  if (Button* b = _installButton.get()) {
    Ref<CrossPromoInterstitial> self(this);
    b->AddListener([self] {
      if (self) self->OnClick();
    });
  }
  if (OrtoServices* s = OrtoServices::Current(); s && !loadedSub_)
    loadedSub_ = s->onInterstitialLoaded.Subscribe([self = Ref<CrossPromoInterstitial>(this)](const auto& apps) {
      if (self) self->OnInterstitialLoaded(apps);
    });
}

void CrossPromoInterstitial::OnDestroy() {
  if (OrtoServices* s = OrtoServices::Current(); s && loadedSub_) s->onInterstitialLoaded.Unsubscribe(loadedSub_);
  loadedSub_ = 0;
}

void CrossPromoInterstitial::OnInterstitialLoaded(const std::vector<AppDetails>& apps) {
  OrtoLogsManager::DebugLog(*this, "CrossPromotionServerController__onInterstitialLoaded()");
  if (apps.empty()) return;
  if (OrtoServices* s = OrtoServices::Current()) s->onCrossInterAdLoaded.Fire("Interstitial");
  _isLoaded = true;
  _crossPromoAppsData = apps;
  maxCount = 2 * static_cast<int>(apps.size());
  if (currentIndex < 0 || currentIndex >= static_cast<int>(apps.size())) currentIndex = 0;
  ShowCurrent();
}

void CrossPromoInterstitial::ShowCurrent() {
  if (_crossPromoAppsData.empty()) return;
  const AppDetails& app = _crossPromoAppsData[currentIndex];
  if (Image* img = _adImage.get()) img->sprite = app.icon;
  currentURL = app.url;
  currentPackage = app.packageName;
}

void CrossPromoInterstitial::showInterstitial() {
  if (!_isLoaded) return;
  if (OrtoServices* s = OrtoServices::Current()) s->onCrossInterAdOpening.Fire("video");
  if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(true);
  showing_ = true;
  OrtoAnalyticsManager::Instance()->LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::hideInterstitial() {
  if (!showing_) return;  // only an interstitial on screen can be closed
  showing_ = false;
  if (OrtoServices* s = OrtoServices::Current()) s->onCrossInterAdClosed.Fire("video");
  if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(false);
  ++imprCount;
  if (imprCount >= maxCount) _isLoaded = false;
  if (_crossPromoAppsData.empty()) return;
  currentIndex = (currentIndex + 1) % static_cast<int>(_crossPromoAppsData.size());
  ShowCurrent();
}

void CrossPromoInterstitial::OnClick() {
  OrtoAnalyticsManager::Instance()->LogEvent("cp_inter_clk_" + currentPackage);
  if (!currentURL.empty()) Application::OpenURL(currentURL);
  hideInterstitial();
}

HB_REGISTER(CrossPromoInterstitial) {
  using C = CrossPromoInterstitial;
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
