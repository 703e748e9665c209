// Registration of the services module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/kit/KitModule.h"
#include "services/CrossPromoBanner.h"
#include "services/CrossPromoClientController.h"
#include "services/CrossPromoInterstitial.h"
#include "services/CrossPromotionServerController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAllPluginsDonotDestroy.h"
#include "services/OrtoAnalyticsDemo.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoNativePopup_Example.h"

namespace hb {

void InstallOrtoServicesService(Engine& engine);

void RegisterServices(Registry& r) {
  if (!r.Begin("Services")) return;
  r.Type<CrossPromoBanner>();
  r.Type<CrossPromoClientController>();
  r.Type<CrossPromoInterstitial>();
  r.Type<CrossPromotionServerController>();
  r.Type<OrtoAdsManager>();
  r.Type<OrtoAllPluginsDonotDestroy>();
  r.Type<OrtoAnalyticsDemo>();
  r.Type<OrtoAnalyticsManager>();
  r.Type<OrtoLogsManager>();
  r.Type<OrtoNativePopup_Example>();
  r.Service(KitServiceOrder::kEnd, &InstallOrtoServicesService);
}

}  // namespace hb
