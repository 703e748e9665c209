#include "services/OrtoServices.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/http/HttpClient.h"
#include "services/AdMediationServerController.h"
#include "services/CrossPromoBanner.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoAnalyticsServerController.h"

namespace hb {

void InstallOrtoServicesService(Engine& engine) { engine.Provide(std::make_shared<OrtoServices>(engine)); }

namespace {
// The stand-ins and helpers are made the first time someone asks for them.
template <class T, class... Args>
T& MadeOnFirstUse(std::unique_ptr<T>& slot, Args&&... args) {
  // The arguments count only on the call that creates the object; later calls return the existing
  // one.
  if (!slot) slot = std::make_unique<T>(std::forward<Args>(args)...);
  return *slot;
}
}  // namespace

OrtoServices::OrtoServices(Engine& engine) : engine_(engine) {}
OrtoServices::~OrtoServices() = default;

OrtoServices* OrtoServices::Of(Engine& engine) { return engine.Get<OrtoServices>(); }

OrtoAdsManager& OrtoServices::inertAdsManager() { return MadeOnFirstUse(inertAds_); }
OrtoAnalyticsManager& OrtoServices::inertAnalyticsManager() { return MadeOnFirstUse(inertAnalytics_); }
CrossPromoClientController& OrtoServices::inertCrossPromoClient() { return MadeOnFirstUse(inertClient_); }
CrossPromoBanner& OrtoServices::inertCrossPromoBanner() { return MadeOnFirstUse(inertBanner_); }
HttpClient& OrtoServices::http() { return MadeOnFirstUse(http_, 4); }
AdMediationServerController& OrtoServices::adMediationServer() { return MadeOnFirstUse(adServer_, this); }
OrtoAnalyticsServerController& OrtoServices::analyticsServer() { return MadeOnFirstUse(analyticsServer_, this); }

// Sends the early requests once per run, whichever caller comes first. A manager that is
// unregistered or inactive at that moment gets no early request, and later calls do not retry.
void OrtoServices::BeginConfigDownloads() {
  if (configDownloadsBegun_) return;
  configDownloadsBegun_ = true;
  if (OrtoAdsManager* ads = adsManager.get(); ads && ads->isActiveAndEnabled()) adMediationServer().BeginDownload(*ads);
  if (OrtoAnalyticsManager* a = analyticsManager.get(); a && a->isActiveAndEnabled()) analyticsServer().BeginDownload(*a);
}

OrtoServiceSettings& OrtoServiceSettings::Of(Engine& engine) { return engine.Get<OrtoServices>()->settings; }

}  // namespace hb
