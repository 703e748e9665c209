#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "services/AdMediationServerController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAllPluginsDonotDestroy.h"
#include "services/OrtoUtils.h"
#include "support/LocalHttpServer.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

// A configuration server whose ad document answer each test chooses.
class AdConfigTest : public ServicesTest {
 protected:
  // The configuration is a parameter so that a derived fixture can supply other packaged content.
  explicit AdConfigTest(EngineConfig cfg = TestConfig()) : ServicesTest(std::move(cfg)) {}

  void Serve(int status, std::string body, double delaySeconds = 0) {
    // Status, body and delay are captured by value, since the handler runs on a server thread
    // after Serve has returned.
    server_.Get("/AdsMediation/(.*)", [this, status, body, delaySeconds](const httplib::Request& req,
                                                                        httplib::Response& res) {
      {
        // Held only while the request is noted and released before the delay, so Paths() need not
        // wait for a slow answer.
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(req.path);
        randoms_.push_back(req.get_param_value("random"));
      }
      if (delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(delaySeconds));
      res.status = status;
      res.set_content(body, "application/json");
    });
    server_.Start();
    PointAt(server_.Url("/"));
  }
  // Loads the services scene and runs the ad manager's first frame.
  OrtoAdsManager* Start(ServicesScene scene = {}) {
    LoadScene(scene);
    t.Frame();
    return t.Get<OrtoAdsManager>("/OrtoServices");
  }
  // Returns a copy made under the lock, as a server thread may still be adding to the list.
  std::vector<std::string> Paths() {
    std::lock_guard<std::mutex> lock(mutex_);
    return paths_;
  }

  // Guards paths_ and randoms_, which the server's handler fills.
  std::mutex mutex_;
  std::vector<std::string> paths_, randoms_;
  // Last, so it stops before the members its handlers write to are gone.
  LocalHttpServer server_;
};

// The packaged document switches ads on and configures its plan: three
// interstitial placements (level chosen, the two results) and the seven
// rewarded ones.
void ExpectPackagedApplied(const OrtoAdsManager& m) {
  EXPECT_TRUE(m._AllEnabled);
  EXPECT_TRUE(m._TestMode);
  EXPECT_EQ(m._ortoAdType._ortoInterstitialMediation._placeHolder.size(), 3u);
  EXPECT_EQ(m._ortoAdType._ortoRewardedMediation._placeHolder.size(), 7u);
}

TEST_F(AdConfigTest, NoDomainMakesNoRequestAndLeavesAdsOff) {
  // This answer would switch ads on, so ads staying off also shows that it was not used.
  Serve(200, R"({"AllEnabled": true})");
  ServicesScene scene;
  scene.domain = "NONE";
  OrtoAdsManager* m = Start(scene);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(LoggedError("OrtoLogsManager: AdMediationServerController: Dear Developer Select Domain Name For Cross Promotion"));
  EXPECT_TRUE(Paths().empty());
  EXPECT_FALSE(m->_AllEnabled);
  EXPECT_FALSE(Logged("jsonString: "));  // not even the packaged document
  EXPECT_FALSE(t.engine().Get<MobileAdsSdk>()->initialized());
}

TEST_F(AdConfigTest, RequestsTheGamesDocumentWithACacheBreaker) {
  Serve(200, R"({"AllEnabled": false})");
  Start();
  // An ASSERT, because the lines below index into the lists.
  ASSERT_EQ(Paths().size(), 1u);
  // The path comes without its query string, so the random number is recorded separately.
  EXPECT_EQ(Paths()[0], "/AdsMediation/com.hoofbeat.game.json");
  // stod throws on text without a number, so a request that lacks the parameter fails here too.
  double r = std::stod(randoms_[0]);
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 100.0);
}

TEST_F(AdConfigTest, ACopyFromASceneLoadedAgainDownloadsNothing) {
  Serve(200, R"({"OrtoLogs": true, "AllEnabled": false})");
  OrtoAdsManager* first = Start();
  Start();  // the services object of the first load survives beside the new one
  int managers = 0;
  for (GameObject* root : t.world().roots())
    if (root->GetComponent<OrtoAdsManager>()) ++managers;
  // Both managers exist, yet there was one request, and Instance() still gives the first.
  EXPECT_EQ(managers, 2);
  EXPECT_EQ(Paths().size(), 1u);
  EXPECT_EQ(OrtoAdsManager::Instance(), first);
}

TEST_F(AdConfigTest, NotFoundLogsBothErrorsAndAppliesThePackagedDocument) {
  Serve(404, "missing");
  OrtoAdsManager* m = Start();
  EXPECT_TRUE(LoggedError("404")) << AllLog();
  EXPECT_TRUE(LoggedError("Package Name: com.hoofbeat.game.json not Found On Server"));
  // This prefix is logged with the packaged document's text, so the tests use it to tell whether
  // the fallback ran.
  EXPECT_TRUE(Logged("jsonString: "));
  ExpectPackagedApplied(*m);
  // The packaged document starts the networks with the sample identifiers.
  MobileAdsSdk* sdk = t.engine().Get<MobileAdsSdk>();
  EXPECT_TRUE(sdk->initialized());
  EXPECT_EQ(sdk->appId(), sdk->settings.sampleAppId);
}

TEST_F(AdConfigTest, ServerAnswerThatIsNotJsonStopsWithoutFallback) {
  // A status of 200 counts as an answer even when the body cannot be parsed. The packaged document
  // is therefore not tried, and the manager stays without placements.
  Serve(200, "<html>maintenance</html>");
  OrtoAdsManager* m = Start();
  EXPECT_TRUE(Logged("AllDataJson: <html>maintenance</html>"));
  EXPECT_TRUE(LoggedError("Error in json response format"));
  EXPECT_FALSE(Logged("jsonString: "));
  EXPECT_FALSE(m->_AllEnabled);
  EXPECT_TRUE(m->_ortoAdType._ortoInterstitialMediation._placeHolder.empty());
}

TEST_F(AdConfigTest, AdsOffWithLogsOffStillLeavesTheLogSwitchOn) {
  Serve(200, R"({"OrtoLogs": false, "AllEnabled": false})");
  OrtoAdsManager* m = Start();
  EXPECT_TRUE(Logged("OrtoLogs are Disabled From Server Side"));
  // Printed with the document's switch, which has just turned logs off.
  EXPECT_FALSE(Logged("Ads are Disabled From Server Side"));
  // The document says false, but the manager's own switch ends up on, which is why the showBanner
  // message below is logged.
  EXPECT_TRUE(m->_OrtoLogs);
  EXPECT_FALSE(m->_AllEnabled);
  m->showBanner();
  EXPECT_TRUE(Logged("OrtoLogsManager: OrtoAdsManager: Ads are disabled From Server"));
}

TEST_F(AdConfigTest, RefusedConnectionFallsBackToThePackagedDocument) {
  PointAt("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  OrtoAdsManager* m = Start();
  // A refused connection has no HTTP status, so the message that goes with a 404 must not appear.
  EXPECT_FALSE(LoggedError("not Found On Server"));
  EXPECT_TRUE(Logged("jsonString: ")) << AllLog();
  ExpectPackagedApplied(*m);
}

TEST_F(AdConfigTest, TimeOutFallsBackToThePackagedDocument) {
  // The client gives up after 0.3 s while the server holds its answer for 1 s.
  services().settings.configTimeoutSeconds = 0.3;
  Serve(200, R"({"AllEnabled": false})", 1.0);
  auto started = std::chrono::steady_clock::now();
  OrtoAdsManager* m = Start();
  // The limit lies between the time-out and the server's delay, so waiting for the answer would
  // fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(950));
  EXPECT_TRUE(Logged("jsonString: ")) << AllLog();
  ExpectPackagedApplied(*m);
}

TEST_F(AdConfigTest, OversizedAnswerIsRefusedLikeANetworkError) {
  // 2 << 20 is 2,097,152 bytes of spaces, more than the download accepts.
  Serve(200, std::string(2 << 20, ' '));
  OrtoAdsManager* m = Start();
  EXPECT_TRUE(LoggedError("larger than")) << AllLog();
  ExpectPackagedApplied(*m);
}

class BrokenPackageTest : public AdConfigTest {
 protected:
  BrokenPackageTest() : AdConfigTest(Config()) {}
  // Static, because it is called to build the base class's argument, before this object's own part
  // exists.
  static EngineConfig Config() {
    EngineConfig c = TestConfig();
    c.contentDir = ContentDirWith("broken-ads", "{ not json", "");
    return c;
  }
};

TEST_F(BrokenPackageTest, PackagedDocumentThatIsNotJsonGivesTheEmptyConfiguration) {
  // The failed request leads to the packaged document, which cannot be parsed here either.
  Serve(500, "");
  ServicesScene scene;
  scene.adsAllEnabled = true;  // designer value, replaced by the empty configuration
  OrtoAdsManager* m = Start(scene);
  EXPECT_TRUE(Logged("jsonString: { not json"));
  // The empty configuration leaves logs on, while ads and test mode are off.
  EXPECT_TRUE(m->_OrtoLogs);
  EXPECT_FALSE(m->_AllEnabled);
  EXPECT_FALSE(m->_TestMode);
  EXPECT_TRUE(m->_ortoAdType._ortoRewardedMediation._placeHolder.empty());
}

// Reading a parsed document straight into a manager.
class AdDocumentTest : public ServicesTest {
 protected:
  // Loads the scene on the first call and returns that scene's manager from then on. Values set
  // before Apply are therefore still there when the document is read, and several Apply calls in
  // one test act on the same manager.
  OrtoAdsManager* Manager() {
    if (!loaded_) {
      ServicesScene scene;
      // Without a domain the start neither requests nor reads the packaged document, so only Apply
      // brings in a configuration.
      scene.domain = "NONE";
      LoadScene(scene);
      t.Frame();
      loaded_ = true;
    }
    return t.Get<OrtoAdsManager>("/OrtoServices");
  }
  // With the log switch on, so the reading can be followed in the log.
  void Apply(std::string doc) {
    // Inserted right after the first brace: {"AllEnabled": true} becomes {"OrtoLogs": true,
    // "AllEnabled": true}. The document must have at least one member of its own, or the added
    // comma would be left dangling.
    doc.insert(doc.find('{') + 1, R"("OrtoLogs": true, )");
    auto node = JsonNode::Parse(doc);
    ASSERT_TRUE(node) << doc;
    AdMediationServerController::Instance().populateOrtoAdsParamsFromResponse(*node, *Manager());
  }
  bool loaded_ = false;
};

TEST_F(AdDocumentTest, MissingAdIdsKeepsTheDesignerIdentifiersAndReadsOn) {
  // Set before the document is applied, which has no AdIDs section. The reader logs an error,
  // leaves this value alone and goes on to AdType.
  Manager()->_ortoAdNetworkIDS._admobAppID = "designer-app";
  Apply(R"({"AllEnabled": true, "AdType": {"Interstitial": {"placeholder": {"PauseBtn": {"Network": ["Admob"]}}},
            "Rewarded": {"placeholder": {}}}})");
  EXPECT_TRUE(LoggedError("Error in json response format"));
  EXPECT_EQ(Manager()->_ortoAdNetworkIDS._admobAppID, "designer-app");
  ASSERT_EQ(Manager()->_ortoAdType._ortoInterstitialMediation._placeHolder.size(), 1u);
  EXPECT_EQ(Manager()->_ortoAdType._ortoInterstitialMediation._placeHolder[0]._placeholderName, PlaceholderName::PauseBtn);
  // The networks start with the kept identifier.
  EXPECT_EQ(t.engine().Get<MobileAdsSdk>()->appId(), "designer-app");
}

TEST_F(AdDocumentTest, MissingAdTypeAppliesSwitchesButStartsNoNetwork) {
  Apply(R"({"AllEnabled": true, "TestMode": true, "AdIDs": {"AdmobAppID": "app", "UnityAppID": "game"}})");
  EXPECT_TRUE(Manager()->_AllEnabled);
  EXPECT_TRUE(Manager()->_TestMode);
  EXPECT_EQ(Manager()->_ortoAdNetworkIDS._admobAppID, "app");
  // The identifiers were read, but without AdType the reading ends before the networks are
  // started.
  EXPECT_FALSE(t.engine().Get<MobileAdsSdk>()->initialized());
  EXPECT_FALSE(t.engine().Get<PlacementAdsSdk>()->initialized());
}

TEST_F(AdDocumentTest, SectionWithoutPlaceholderStopsReadingAndTheCallerIsUndisturbed) {
  // Interstitial has no placeholder object. The banner section before it is kept, while the
  // rewarded and native sections after it are skipped although they are well formed.
  Apply(R"({"AllEnabled": true, "AdIDs": {"AdmobAppID": "app"}, "AdType": {
      "BanerAd": {"Enabled": true, "Network": ["Admob"]},
      "Interstitial": {"Network": ["Admob"]},
      "Rewarded": {"placeholder": {"MainMenuRewarded": {"Network": ["Admob"]}}},
      "NativeRect": {"Enabled": true, "Network": ["Admob"]}}})");
  OrtoAdsManager* m = Manager();
  EXPECT_TRUE(m->_AllEnabled);
  EXPECT_TRUE(m->_ortoAdType._ortoBannerMediation._isEnabled);
  EXPECT_TRUE(m->_ortoAdType._ortoRewardedMediation._placeHolder.empty());
  EXPECT_FALSE(m->_ortoAdType._ortoNativeRectMediation._isEnabled);
  // An app identifier was read, but a reading that stopped early starts no network.
  EXPECT_FALSE(t.engine().Get<MobileAdsSdk>()->initialized());

  bool called = false;
  m->ShowInterstitial(PlaceholderName::PauseBtn);
  m->ShowRewardedVideo(PlaceholderName::MainMenuRewarded, [&](auto&, auto&) { called = true; });
  t.Frames(5);
  EXPECT_TRUE(Logged("ShowInterstitial(): PlaceholderName PauseBtn Not Found Write in Json Server File or in Code"));
  EXPECT_TRUE(Logged("ShowRewardedVideo(): PlaceholderName MainMenuRewarded Not Found Write in Json Server File or in Code"));
  // Asking for an unknown placement only logs; the reward callback is not run.
  EXPECT_FALSE(called);
  EXPECT_FALSE(Logged("Alert: "));
}

TEST_F(AdDocumentTest, BooleansAreReadLeniently) {
  struct Case {
    const char* value;  // JSON text of "Enabled", or null for missing
    bool expected;
  };
  // Text is compared without regard to case, "yes" counts as true, and empty text, null and a
  // missing member count as false.
  const Case cases[] = {{"true", true},   {"false", false}, {"\"TRUE\"", true}, {"\"False\"", false},
                        {"\"yes\"", true}, {"\"\"", false},  {"1", true},        {"null", false},
                        {nullptr, false}};
  for (const Case& c : cases) {
    std::string banner = c.value ? std::string(R"({"Enabled": )") + c.value + "}" : "{}";
    // All cases go to the same manager, so a false after a true, such as null after 1, also shows
    // that the old value is overwritten.
    Apply(R"({"AllEnabled": true, "AdType": {"BanerAd": )" + banner + "}}");
    EXPECT_EQ(Manager()->_ortoAdType._ortoBannerMediation._isEnabled, c.expected) << (c.value ? c.value : "missing");
  }
}

TEST_F(AdDocumentTest, PlacementsKeepDocumentOrderAndExactNames) {
  Apply(R"({"AllEnabled": true, "AdType": {"Interstitial": {"placeholder": {
      "RetryBtn": {"Network": ["Unity", "Admob"]}, "MainMenuPlay": {"Network": []},
      "mainmenuplay": {"Network": ["Admob"]}, "GamePlayFail": {"Network": ["Vungle", "Admob", "Nobody"]}}},
      "Rewarded": {"placeholder": {}}}})");
  // An entry with an unknown name is kept as NONE rather than dropped, so the list has four
  // entries and the later ones keep their places.
  const auto& list = Manager()->_ortoAdType._ortoInterstitialMediation._placeHolder;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]._placeholderName, PlaceholderName::RetryBtn);
  EXPECT_EQ(list[1]._placeholderName, PlaceholderName::MainMenuPlay);
  EXPECT_EQ(list[2]._placeholderName, PlaceholderName::NONE);  // letter case differs
  EXPECT_EQ(list[3]._placeholderName, PlaceholderName::GamePlayFail);
  EXPECT_EQ(list[0]._adNetworkName, (std::vector<AdNetworkName>{AdNetworkName::UNITY, AdNetworkName::ADMOB}));
  // Unknown networks hold their places as well: Admob stays second between two NONE entries.
  EXPECT_EQ(list[3]._adNetworkName,
            (std::vector<AdNetworkName>{AdNetworkName::NONE, AdNetworkName::ADMOB, AdNetworkName::NONE}));
}

TEST_F(AdDocumentTest, BannerHeadedByAnUnknownNetworkIsNotStarted) {
  Apply(R"({"AllEnabled": true, "AdIDs": {"AdmobAppID": "app", "AdmobBannerID": "banner"}, "AdType": {
      "BanerAd": {"Enabled": true, "Position": "Center", "Size": "Huge", "Network": ["Vungle", "Admob"]},
      "Interstitial": {"placeholder": {}}, "Rewarded": {"placeholder": {}}}})");
  const OrtoBannerMediation& b = Manager()->_ortoAdType._ortoBannerMediation;
  // Neither "Center" nor "Huge" gives a value of its own; the position comes out as Top and the
  // size as Banner.
  EXPECT_EQ(b._position, BannerPosition::Top);
  EXPECT_EQ(b._size, BannerSize::Banner);
  EXPECT_EQ(b._adNetworkName, (std::vector<AdNetworkName>{AdNetworkName::NONE, AdNetworkName::ADMOB}));
  // The unknown network still takes first place as NONE, which puts Admob second. A banner is not
  // started from there, so no view is made and no current network is set.
  EXPECT_TRUE(Logged("Admob Banner Ad not at No.1 in list"));
  EXPECT_EQ(Manager()->bannerView, nullptr);
  EXPECT_EQ(Manager()->_currentBannerNetwork, AdNetworkName::NONE);
}

TEST(OrtoUtilsTest, TextConversions) {
  EXPECT_EQ(OrtoUtils::GetNetworkNameEnumFromString("Admob"), AdNetworkName::ADMOB);
  EXPECT_EQ(OrtoUtils::GetNetworkNameEnumFromString("Mopub"), AdNetworkName::MOPUB);
  EXPECT_EQ(OrtoUtils::GetNetworkNameEnumFromString("Vungle"), AdNetworkName::NONE);
  // Names are matched with their exact letter case.
  EXPECT_EQ(OrtoUtils::GetNetworkNameEnumFromString("admob"), AdNetworkName::NONE);
  EXPECT_EQ(OrtoUtils::GetBannerPositionEnumFromString("BottomCentre"), BannerPosition::Bottom);
  // The accepted text is "BottomCentre"; plain "Bottom" is not recognised and gives Top.
  EXPECT_EQ(OrtoUtils::GetBannerPositionEnumFromString("Bottom"), BannerPosition::Top);
  EXPECT_EQ(OrtoUtils::GetBannerSizeEnumFromString("Leaderboard"), BannerSize::Leaderboard);
  EXPECT_EQ(OrtoUtils::GetAdmobBannerSizeFromOrtoBannerSize(BannerSize::NONE), MobileAdSize::None);
  EXPECT_EQ(OrtoUtils::GetAdmobBannerPosFromOrtoBannerPos(BannerPosition::BottomLeft), MobileAdPosition::BottomLeft);
  // Center and NONE both turn into TopRight here, unlike unrecognised text, which gives Top.
  EXPECT_EQ(OrtoUtils::GetAdmobBannerPosFromOrtoBannerPos(BannerPosition::Center), MobileAdPosition::TopRight);
  EXPECT_EQ(OrtoUtils::GetAdmobBannerPosFromOrtoBannerPos(BannerPosition::NONE), MobileAdPosition::TopRight);
  EXPECT_EQ(OrtoUtils::GetUnityBannerPosFromOrtoBannerPos(BannerPosition::Top), PlacementBannerPosition::TopCenter);
  EXPECT_EQ(OrtoUtils::GetUnityBannerPosFromOrtoBannerPos(BannerPosition::Center), PlacementBannerPosition::TopRight);
  EXPECT_EQ(OrtoUtils::GetDomainStringFromEnum(DomainName::NONE), "");
  // An unescaped slash would split the segment in two, and a question mark would begin the query.
  EXPECT_EQ(OrtoUtils::EncodePathSegment("a/b?c"), "a%2Fb%3Fc");
  EXPECT_EQ(OrtoUtils::EncodePathSegment(".."), "%2E%2E");
}

// A services object whose scene leaves the server out uses the default one;
// one that says NONE names none.
TEST(DomainChoice, LeftOutMeansTheDefaultServer) {
  const std::pair<const char*, DomainName> cases[] = {
      {R"({"type": "OrtoAllPluginsDonotDestroy"})", DomainName::TARVO_DOT_COM},
      {R"({"type": "OrtoAllPluginsDonotDestroy", "fields": {"_domianNameURL": "NONE"}})", DomainName::NONE},
      {R"({"type": "OrtoAllPluginsDonotDestroy", "fields": {"_domianNameURL": "MERIX_DOT_COM"}})",
       DomainName::MERIX_DOT_COM},
  };
  for (const auto& [component, domain] : cases) {
    // A new engine for every case, while SelectedDomain() is static and so is asked without an
    // object.
    TestEngine t;
    std::string err;
    ASSERT_TRUE(t.Load(std::string(R"({"objects": [{"name": "S", "components": [)") + component + "]}]}", &err))
        << err;
    // No frame has run yet, so the domain has to be settled by the load itself.
    EXPECT_EQ(OrtoAllPluginsDonotDestroy::SelectedDomain(), domain) << component;
  }
}

}  // namespace
}  // namespace hb::test
