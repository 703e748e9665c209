/*
 * Runs ads, analytics and cross promotion together in a headless engine, once with no server to
 * reach and once against a local server that hands out the sample folder. Each test loads a
 * ServicesScene, runs a first frame in which the configuration is taken in, and then asks
 * OrtoAdsManager for ads. The outcome is read from the log, the ad screen, the cross-promotion
 * panel and the delivered analytics events. Routes and the server address have to be in place
 * before the scene is loaded.
 */
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/kit/ads/AdScreen.h"
#include "engine/kit/ads/MobileBannerView.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "services/CrossPromoInterstitial.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"
#include "support/LocalHttpServer.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

// The shipped set-up: the default server address cannot resolve, so the
// packaged documents take over and the whole ad and reward flow works.
TEST_F(ServicesTest, OfflineStartRunsAdsAndRewardsFromThePackagedDocuments) {
  ServicesScene scene;
  scene.analytics = true;
  LoadScene(scene);
  auto started = std::chrono::steady_clock::now();
  t.Frame();
  // Real time, not engine time. The fixture sets the configuration time-out to 2 s, so even two
  // full waits in a row, 4 s, stay under this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  auto* ads = t.Get<OrtoAdsManager>("/OrtoServices");
  ASSERT_TRUE(ads->_AllEnabled) << AllLog();
  // Ten frames move the engine clock by about 0.17 s, more than the 0.05 s load time that the
  // fixture gives both ad networks.
  t.Frames(10);

  std::vector<std::string> states;
  ads->ShowRewardedVideo(PlaceholderName::RewardedLocation2, [&](const std::string& s, const std::string&) {
    states.push_back(s);
  });
  EXPECT_TRUE(t.engine().Get<AdScreen>()->showing());
  // Engine time: about 960 frames of 1/60 s, run without sleeping.
  t.RunSeconds(16);
  // Comparing the whole vector also proves that the callback ran exactly once.
  EXPECT_EQ(states, std::vector<std::string>{"incentivized_result_complete"});

  ads->ShowInterstitial(PlaceholderName::LvlSelectNext);
  EXPECT_TRUE(Logged("OrtoAd Ad not available"));  // no cross promotion offline
  EXPECT_TRUE(t.engine().Get<AdScreen>()->showing());
  t.RunSeconds(6);
  EXPECT_TRUE(ads->bannerView && ads->bannerView->visible());

  const auto& events = t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events();
  // Fatal, because events[3] is read below and would be out of range in a shorter list.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "GameLaunch_com.hoofbeat.game");
  EXPECT_EQ(events[3], "showAdmobRewardedAds");
}

// Gives nullopt when the file cannot be opened and an empty string when it is there but empty, so
// the catch-all route can answer 404 for the first case only.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The configuration server's sample folder, served as the tool serves it,
// drives ads, analytics and cross promotion together.
TEST_F(ServicesTest, SampleServerFolderDrivesTheServices) {
  const std::string root = std::string(HB_SOURCE_DIR) + "/tools/config-server/sample/";
  LocalHttpServer server;
  server.Get("/CrossPromotion/(Groups|Enable)Controller.php", [root](const httplib::Request& req, httplib::Response& res) {
    // One handler serves both controllers: GroupsController.php reads groups.json and
    // EnableController.php reads enabled.json.
    bool groups = req.path.find("Groups") != std::string::npos;
    auto doc = nlohmann::json::parse(*ReadFile(root + "CrossPromotion/" + (groups ? "groups.json" : "enabled.json")));
    std::string app = req.get_param_value("unique_identifier");
    // An app that the document does not list gets an empty group list, or "0" from the enable
    // controller.
    res.set_content(doc.contains(app) ? doc[app].get<std::string>() : (groups ? "" : "0"), "text/plain");
  });
  server.Get("/CrossPromotion/(Icons|Interstitials|Banner)/(.*)", [](const httplib::Request&, httplib::Response& res) {
    // A 2 x 2 PNG stands in for the pictures the tool draws.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd, 0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00,
        0x10, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x38, 0x91, 0x62, 0x04, 0x44, 0x0c, 0x10, 0x0a, 0x00, 0x28,
        0xae, 0x05, 0x79, 0x42, 0xe1, 0x27, 0xee, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
        0x82};
    res.set_content(std::string(reinterpret_cast<const char*>(png), sizeof(png)), "image/png");
  });
  // Registered last because the server tries routes in the order they were added, and this pattern
  // would also match the two above. The request path starts with a slash and root ends with one,
  // so the first character is dropped: "/x.json" becomes root + "x.json".
  server.Get("/(.*)", [root](const httplib::Request& req, httplib::Response& res) {
    if (auto body = ReadFile(root + req.path.substr(1))) return res.set_content(*body, "application/json");
    res.status = 404;
  });
  server.Start();
  // Has to follow Start(), since the port inside Url() is 0 until the server has bound one.
  PointAt(server.Url("/"));

  ServicesScene scene;
  scene.analytics = true;
  // The panel starts inactive, so finding it active at the end shows that the interstitial opened
  // it.
  scene.extraObjects = R"(,{"name":"CrossPromo","components":[{"type":"CrossPromotionServerController"},
      {"type":"CrossPromoInterstitial","fields":{"_interstitialPanel":"/InterPanel"}}]},
      {"name":"InterPanel","active":false})";
  LoadScene(scene);
  t.Frame();
  auto* ads = t.Get<OrtoAdsManager>("/OrtoServices");
  ASSERT_TRUE(ads->_AllEnabled) << AllLog();
  EXPECT_FALSE(Logged("jsonString: "));  // the server's document, not the packaged one
  EXPECT_TRUE(t.Get<OrtoAnalyticsManager>("/OrtoServices")->_DebugMode);

  // The downloads take real time while frames only move the virtual clock, so the loop sleeps 2 ms
  // after each frame and gives up after 5 real seconds.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto* cross = t.Get<CrossPromoInterstitial>("/CrossPromo");
  while (!cross->isLoaded() && std::chrono::steady_clock::now() < end) {
    t.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(cross->isLoaded()) << AllLog();
  EXPECT_EQ(cross->_crossPromoAppsData.size(), 3u);  // this game left out
  ads->ShowInterstitial(PlaceholderName::LvlSelectNext);
  EXPECT_TRUE(t.Find("/InterPanel")->activeSelf());
  EXPECT_TRUE(Logged("OrtoAnalytics EVENT: cp_inter_Impr_com.hoofbeat.trail"));
}

}  // namespace
}  // namespace hb::test
