// What the publisher services keep "statically": the registered single
// instances, the plain controllers, the notifications and the settings. It is
// an engine service, so every engine (and every test) starts clean.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "services/AppDetails.h"
#include "services/OrtoServiceSettings.h"

namespace hb {

class Engine;
class OrtoAdsManager;
class OrtoAnalyticsManager;
class OrtoLogsManager;
class OrtoAllPluginsDonotDestroy;
class CrossPromoClientController;
class CrossPromoBanner;
class CrossPromoInterstitial;
class CrossPromotionServerController;
class AdMediationServerController;
class OrtoAnalyticsServerController;
class HttpClient;

class OrtoServices {
 public:
  explicit OrtoServices(Engine& engine);
  ~OrtoServices();
  OrtoServices(const OrtoServices&) = delete;
  OrtoServices& operator=(const OrtoServices&) = delete;

  static OrtoServices* Of(Engine& engine);  // null in an engine without the services
  Engine& engine() const { return engine_; }

  OrtoServiceSettings settings;

  // Registered single instances (weak: they read empty once destroyed).
  Ref<OrtoAdsManager> adsManager;
  Ref<OrtoAnalyticsManager> analyticsManager;
  Ref<OrtoLogsManager> logsManager;
  Ref<OrtoAllPluginsDonotDestroy> plugins;
  Ref<CrossPromoClientController> crossPromoClient;
  Ref<CrossPromoBanner> crossPromoBanner;
  Ref<CrossPromoInterstitial> crossPromoInterstitial;
  Ref<CrossPromotionServerController> crossPromoServer;  // the one that downloads the lists

  // Inert stand-ins handed out when no live instance exists: they belong to no
  // scene, and every operation on them returns at once.
  OrtoAdsManager& inertAdsManager();
  OrtoAnalyticsManager& inertAnalyticsManager();
  CrossPromoClientController& inertCrossPromoClient();
  CrossPromoBanner& inertCrossPromoBanner();

  HttpClient& http();
  // Asks for the ad and the analytics documents at once, for the managers
  // registered now; once per run. Each manager's download then takes its answer.
  void BeginConfigDownloads();
  AdMediationServerController& adMediationServer();
  OrtoAnalyticsServerController& analyticsServer();

  // Configuration applied (ads; analytics).
  Signal<> onPopulateOrtoAdsParms;
  Signal<> onPopulateOrtoAnalyticsParms;
  // Cross-promotion lists loaded.
  Signal<const std::vector<AppDetails>&> onInterstitialLoaded;
  Signal<const std::vector<AppDetails>&> onCrossPromoIconLoaded;
  Signal<const std::vector<AppDetails>&> onCrossPromoBannerLoaded;
  // Cross-promotion interstitial events.
  Signal<const std::string&> onCrossInterAdLoaded;
  Signal<const std::string&> onCrossInterAdFailedToLoad;
  Signal<const std::string&> onCrossInterAdFailedToShow;
  Signal<const std::string&> onCrossInterAdOpening;
  Signal<const std::string&> onCrossInterAdClosed;
  Signal<const std::string&> onCrossInterUserEarnedReward;

 private:
  Engine& engine_;
  std::unique_ptr<OrtoAdsManager> inertAds_;
  std::unique_ptr<OrtoAnalyticsManager> inertAnalytics_;
  std::unique_ptr<CrossPromoClientController> inertClient_;
  std::unique_ptr<CrossPromoBanner> inertBanner_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AdMediationServerController> adServer_;
  std::unique_ptr<OrtoAnalyticsServerController> analyticsServer_;
  bool configDownloadsBegun_ = false;
};

}  // namespace hb
