#include "services/OrtoAdsManager.h"

#include "services/OrtoServices.h"
#include "services/SingleInstance.h"

namespace hb {

OrtoAdsManager* OrtoAdsManager::Instance() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) {
    static OrtoAdsManager inert;  // never in a scene: every operation returns at once
    return &inert;
  }
  if (OrtoAdsManager* m = FindSingleInstance(s->adsManager)) return m;
  return &s->inertAdsManager();
}

bool OrtoAdsManager::IsPresent() { return Instance()->IsLive(); }
bool OrtoAdsManager::IsLive() const { return IsSceneComponent(*this); }

void OrtoAdsManager::Awake() {
  if (OrtoServices* s = OrtoServices::Current(); s && !s->adsManager) s->adsManager = Ref<OrtoAdsManager>(this);
}
void OrtoAdsManager::OnDestroy() {}


void OrtoAdsManager::ShowInterstitial(PlaceholderName) {}
void OrtoAdsManager::ShowRewardedVideo(PlaceholderName, OnRewardedComplete cb) {
  if (!IsLive() || !_AllEnabled) return;
  tmpOnRewardedComplete = std::move(cb);
}
void OrtoAdsManager::showBanner() {}
void OrtoAdsManager::hideBanner() {}
void OrtoAdsManager::showNativeRect() {}
void OrtoAdsManager::hideNativeRect() {}

HB_REGISTER(OrtoAdsManager) {
  t.Field("_OrtoLogs", &OrtoAdsManager::_OrtoLogs)
      .Field("_AllEnabled", &OrtoAdsManager::_AllEnabled)
      .Field("_TestMode", &OrtoAdsManager::_TestMode);
  t.Method("showBanner", &OrtoAdsManager::showBanner)
      .Method("hideBanner", &OrtoAdsManager::hideBanner)
      .Method("showNativeRect", &OrtoAdsManager::showNativeRect)
      .Method("hideNativeRect", &OrtoAdsManager::hideNativeRect)
      .Method("ShowInterstitial", &OrtoAdsManager::ShowInterstitial);
}

}  // namespace hb
