#include "services/OrtoServices.h"

#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "services/AdMediationServerController.h"
#include "services/CrossPromoBanner.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoAnalyticsServerController.h"

namespace hb {

HB_ENGINE_SERVICE(OrtoServices, 600) { engine.Provide(std::make_shared<OrtoServices>()); }

OrtoServices::OrtoServices() = default;
OrtoServices::~OrtoServices() = default;

OrtoServices* OrtoServices::Current() {
  Engine* e = Engine::Current();
  return e ? e->Get<OrtoServices>() : nullptr;
}

OrtoAdsManager& OrtoServices::inertAdsManager() {
  if (!inertAds_) inertAds_ = std::make_unique<OrtoAdsManager>();
  return *inertAds_;
}
OrtoAnalyticsManager& OrtoServices::inertAnalyticsManager() {
  if (!inertAnalytics_) inertAnalytics_ = std::make_unique<OrtoAnalyticsManager>();
  return *inertAnalytics_;
}
CrossPromoClientController& OrtoServices::inertCrossPromoClient() {
  if (!inertClient_) inertClient_ = std::make_unique<CrossPromoClientController>();
  return *inertClient_;
}
CrossPromoBanner& OrtoServices::inertCrossPromoBanner() {
  if (!inertBanner_) inertBanner_ = std::make_unique<CrossPromoBanner>();
  return *inertBanner_;
}
HttpClient& OrtoServices::http() {
  if (!http_) http_ = std::make_unique<HttpClient>(4);
  return *http_;
}
AdMediationServerController& OrtoServices::adMediationServer() {
  if (!adServer_) adServer_ = std::make_unique<AdMediationServerController>();
  return *adServer_;
}
OrtoAnalyticsServerController& OrtoServices::analyticsServer() {
  if (!analyticsServer_) analyticsServer_ = std::make_unique<OrtoAnalyticsServerController>();
  return *analyticsServer_;
}

OrtoServiceSettings& OrtoServiceSettings::Of(Engine& engine) { return engine.Get<OrtoServices>()->settings; }
OrtoServiceSettings* OrtoServiceSettings::Current() {
  OrtoServices* s = OrtoServices::Current();
  return s ? &s->settings : nullptr;
}

}  // namespace hb
