/*
 * Puts the ads manager through its mediation rules: which network is asked for an ad, who receives
 * a reward, and when an ad is loaded again. A test writes a small JSON document, Configure loads a
 * scene and has the server controller apply the document to the manager, and the test then asks
 * for an ad. Results are read from the ad screen, the native alert, the SDK objects and the log,
 * all owned by one test engine. SDK settings that affect the first loads must be set before
 * Configure, because those loads run inside it.
 */
#include "engine/kit/ads/AdScreen.h"
#include "engine/kit/ads/MobileBannerView.h"
#include "engine/kit/ads/MobileInterstitialAd.h"
#include "engine/kit/ads/MobileRewardedAd.h"
#include "engine/kit/alert/NativeAlert.h"
#include "engine/core/Time.h"
#include "services/AdMediationServerController.h"
#include "services/CrossPromoInterstitial.h"
#include "services/OrtoAdsManager.h"
#include "tests/services/ServicesFixture.h"

#include <nlohmann/json.hpp>

namespace hb::test {
namespace {

// A bare JSON member without outer braces, so it can be spliced between other members of a larger
// document. It has no identifier for a second banner, and the test-mode test relies on that gap.
constexpr const char* kIds = R"("AdIDs": {"AdmobAppID": "app", "AdmobBannerID": "banner", "AdmobInterstitialID": "inter",
    "AdmobInterstitialIDHigh": "inter-high", "AdmobRewardedID": "rewarded", "AdmobNativeRectID": "rect",
    "UnityAppID": "game"})";

// A manager configured from a document given by each test; the networks'
// ads are short.
class AdsManagerTest : public ServicesTest {
 protected:
  // Set before a scene is loaded, so the first ads already use these lengths. Tests choose their
  // waits from them: 1.2 s runs past the end of a 1 s rewarded video, while a close at 0.3 s falls
  // inside it.
  AdsManagerTest() {
    t.engine().Get<MobileAdsSdk>()->settings.interstitialSeconds = 0.5;
    t.engine().Get<MobileAdsSdk>()->settings.rewardedSeconds = 1;
    t.engine().Get<PlacementAdsSdk>()->settings.videoSeconds = 0.5;
    t.engine().Get<PlacementAdsSdk>()->settings.rewardedSeconds = 1;
  }
  // Loads the scene, runs one frame, then applies the document straight to the manager instead of
  // fetching it from a server. adType is raw JSON text and becomes the value of "AdType", so it
  // must be a complete object. Call it once all settings and extraObjects are in place.
  void Configure(const std::string& adType, const std::string& extraComponents = "", bool testMode = false) {
    ServicesScene scene;
    scene.domain = "NONE";
    scene.extraComponents = extraComponents;
    scene.extraObjects = extraObjects;
    LoadScene(scene);
    t.Frame();
    m = t.Get<OrtoAdsManager>("/OrtoServices");
    ASSERT_NE(m, nullptr);
    std::string doc = std::string(R"({"OrtoLogs": true, "AllEnabled": true, "TestMode": )") + (testMode ? "true" : "false") + ", " +
                      kIds + R"(, "AdType": )" + adType + "}";
    auto node = JsonNode::Parse(doc);
    ASSERT_TRUE(node) << doc;
    AdMediationServerController::Instance().populateOrtoAdsParamsFromResponse(*node, *m);
    t.Frames(10);  // loads finish
  }
  // networks is the text of a JSON array, and its order is the order in which the manager tries
  // them. The interstitial part is present but empty.
  static std::string Rewarded(const std::string& networks) {
    return R"({"Interstitial": {"placeholder": {}}, "Rewarded": {"placeholder": {"RewardedLocation1": {"Network": )" +
           networks + "}}}}";
  }
  // more lands after the "Rewarded" object and inside the outer braces, so non-empty text must
  // start with a comma, as in `, "NativeRect": {...}`.
  static std::string Interstitial(const std::string& networks, const std::string& more = "") {
    return R"({"Interstitial": {"placeholder": {"GamePlayFail": {"Network": )" + networks +
           R"(}}}, "Rewarded": {"placeholder": {}})" + more + "}";
  }
  AdScreen& screen() { return *t.engine().Get<AdScreen>(); }
  NativeAlert& alert() { return *t.engine().Get<NativeAlert>(); }

  // Belongs to the loaded scene and is null until Configure has run.
  OrtoAdsManager* m = nullptr;
  // Read by Configure, so a test sets it first. The text joins an existing list of objects and
  // therefore starts with a comma.
  std::string extraObjects;
};

// Collects what one requester is told, so two requesters can be told apart. An empty list means no
// callback came. The handler captures this object's address, so the object must stay in place for
// as long as the manager may call back.
struct Grants {
  std::vector<std::string> states;
  OnRewardedComplete Handler() {
    return [this](const std::string& state, const std::string& tag) {
      EXPECT_EQ(tag, "Orto_rewardedReceiveReward");
      states.push_back(state);
    };
  }
};

// Facebook is accepted as a name but puts no ad on screen, so the walk moves on to Admob. Both
// "Found" lines in the log show that each was visited.
TEST_F(AdsManagerTest, RewardedSkipsAnUnimplementedNetworkAndRewardsWhenWatched) {
  Configure(Rewarded(R"(["Facebook", "Admob"])"));
  Grants grants;
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, grants.Handler());
  EXPECT_TRUE(Logged("ShowRewardedVideo(): Adnetwork FACEBOOK Found"));
  EXPECT_TRUE(Logged("ShowRewardedVideo(): Adnetwork ADMOB Found"));
  ASSERT_TRUE(screen().showing());
  EXPECT_TRUE(grants.states.empty());  // not before the end of the video
  t.RunSeconds(1.2);
  EXPECT_FALSE(screen().showing());
  EXPECT_EQ(grants.states, std::vector<std::string>{"incentivized_result_complete"});
  EXPECT_FALSE(alert().visible());
}

// An unknown name behaves differently from an unimplemented one: it stops the walk. Admob stands
// second in the list and is not reached, and the player gets neither a video nor an alert.
TEST_F(AdsManagerTest, RewardedSearchEndsSilentlyAtAnUnknownNetwork) {
  Configure(Rewarded(R"(["Mopub", "Admob"])"));
  Grants grants;
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, grants.Handler());
  t.RunSeconds(1.5);
  EXPECT_TRUE(Logged("ShowRewardedVideo(): Adnetwork MOPUB Not Found Write in Json Server File or in Code"));
  EXPECT_FALSE(screen().showing());
  EXPECT_FALSE(Logged("Ad on screen"));
  EXPECT_FALSE(alert().visible());
  EXPECT_TRUE(grants.states.empty());
}

// The alert depends on how the walk through the list ends, not merely on the lack of a video. With
// every load failing, lists of networks that pass the request on run out and raise it, and an
// empty list counts as run out. The lists ending in Unity or Vungle leave it hidden.
TEST_F(AdsManagerTest, RewardedAlertOnlyWhenTheListIsExhausted) {
  struct Case {
    const char* networks;
    bool alert;
  };
  const Case cases[] = {{R"(["Admob"])", true},
                        {R"(["Facebook", "Applovin", "IronSource"])", true},
                        {R"([])", true},
                        {R"(["Admob", "OrtoAds", "Unity"])", false},
                        {R"(["Vungle"])", false}};
  // An alert raised by one case would still be visible in the next if they shared an engine, and
  // the cases expecting none would fail.
  for (const Case& c : cases) {
    TestEngine fresh;
    // Each case on an engine of its own, with no rewarded video loading.
    fresh.engine().Get<MobileAdsSdk>()->settings.failAllLoads = true;
    // Both SDKs are told to fail before the scene loads, so no early request can succeed.
    fresh.engine().Get<PlacementAdsSdk>()->settings.failAllLoads = true;
    ServicesScene scene;
    scene.domain = "NONE";
    ASSERT_TRUE(fresh.Load(scene.Json()));
    fresh.Frame();
    auto* mgr = fresh.Get<OrtoAdsManager>("/OrtoServices");
    auto node = JsonNode::Parse(std::string(R"({"AllEnabled": true, )") + kIds + R"(, "AdType": )" +
                                Rewarded(c.networks) + "}");
    AdMediationServerController::Instance().populateOrtoAdsParamsFromResponse(*node, *mgr);
    fresh.Frames(10);
    bool called = false;
    mgr->ShowRewardedVideo(PlaceholderName::RewardedLocation1, [&](auto&, auto&) { called = true; });
    NativeAlert* a = fresh.engine().Get<NativeAlert>();
    EXPECT_EQ(a->visible(), c.alert) << c.networks;
    if (c.alert) {
      EXPECT_EQ(a->message(), "Rewarded video not available, Try again later.");
    }
    // Raising the alert must not count as an answer to the requester, so the callback stays unused
    // in all the cases.
    EXPECT_FALSE(called);
  }
}

// The manager keeps one reward callback, and a new request replaces it even when that request
// cannot open a video. Here the second call only raises the alert, yet the video already running
// pays out to the second requester.
TEST_F(AdsManagerTest, OnlyTheLatestRewardedRequesterIsRewarded) {
  Configure(Rewarded(R"(["Admob"])"));
  Grants first, second;
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, first.Handler());
  ASSERT_TRUE(screen().showing());
  // A second request while the first video plays: nothing else is ready.
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, second.Handler());
  EXPECT_TRUE(alert().visible());
  t.RunSeconds(1.2);
  EXPECT_TRUE(first.states.empty());
  EXPECT_EQ(second.states, std::vector<std::string>{"incentivized_result_complete"});
}

// With autoComplete off the video stays up until Close is called. Closing at 0.3 s of a 1 s video
// ends it before the reward is earned.
TEST_F(AdsManagerTest, RewardedVideoClosedEarlyGivesNothingAndIsReloaded) {
  screen().autoComplete = false;  // as in the windowed host: the player closes it
  Configure(Rewarded(R"(["Admob"])"));
  MobileAdsSdk* sdk = t.engine().Get<MobileAdsSdk>();
  Grants grants;
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, grants.Handler());
  t.RunSeconds(0.3);
  screen().Close();
  EXPECT_TRUE(Logged("HandleRewardedAdClosed event received"));
  EXPECT_TRUE(grants.states.empty());
  // Counted after the close, so a higher number later can only come from a new request. The 1.5 s
  // that follow leave time for that request to be made and to finish loading.
  int loads = sdk->loadRequests("rewarded");
  t.RunSeconds(1.5);
  EXPECT_GT(sdk->loadRequests("rewarded"), loads);
  EXPECT_TRUE(m->AM_rewardedAd->IsLoaded());
}

// The placement network reports how a view ended, and only a finished one pays. The same 1 s video
// is closed at 0.2 s, which counts as skipped, and then at 1.1 s, which counts as finished.
TEST_F(AdsManagerTest, PlacementNetworkRewardsOnlyAFinishedView) {
  screen().autoComplete = false;
  Configure(Rewarded(R"(["Unity"])"));
  Grants grants;
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, grants.Handler());
  ASSERT_TRUE(screen().showing());
  t.RunSeconds(0.2);
  screen().Close();  // skipped
  EXPECT_TRUE(Logged("OnUnityAdsDidFinish: rewardedVideo Skipped"));
  EXPECT_TRUE(grants.states.empty());
  t.RunSeconds(1.5);  // reloaded a second after the show
  m->ShowRewardedVideo(PlaceholderName::RewardedLocation1, grants.Handler());
  ASSERT_TRUE(screen().showing());
  t.RunSeconds(1.1);
  screen().Close();
  // Both requests share one Grants object, so a single entry also shows that the skipped view
  // added nothing later.
  EXPECT_EQ(grants.states, std::vector<std::string>{"incentivized_result_complete"});
}

// The scene holds no cross promotion component, so OrtoAds is found in the list but has nothing to
// show. The request passes to Admob, where the high-price unit is taken first.
TEST_F(AdsManagerTest, CrossPromotionWithNothingLoadedFallsThroughToTheMobileNetwork) {
  Configure(Interstitial(R"(["OrtoAds", "Admob"])"));
  m->ShowInterstitial(PlaceholderName::GamePlayFail);
  EXPECT_TRUE(Logged("ShowInterstitial(): Adnetwork ORTOADS Found"));
  EXPECT_TRUE(Logged("OrtoAd Ad not available"));
  ASSERT_TRUE(screen().showing());
  EXPECT_EQ(screen().label(), "interstitial inter-high");
}

// Both price levels are loaded, and the high one wins. Showing it starts a wait of one second
// before that unit is requested again, and the checks at 0.9 s and 1.1 s bracket this moment.
TEST_F(AdsManagerTest, HighPriceInterstitialFirstThenReRequestedAfterOneRealSecond) {
  Configure(Interstitial(R"(["Admob"])"));
  MobileAdsSdk* sdk = t.engine().Get<MobileAdsSdk>();
  ASSERT_TRUE(m->AM_Interstitial->IsLoaded());
  ASSERT_TRUE(m->AM_InterstitialHigh->IsLoaded());
  Time::SetTimeScale(0);  // the reload runs on real time
  m->ShowInterstitial(PlaceholderName::GamePlayFail);
  EXPECT_TRUE(Logged("ShowInterstitial_High(): Adnetwork ADMOB Found"));
  EXPECT_TRUE(m->_isHighECP);
  EXPECT_EQ(screen().label(), "interstitial inter-high");
  EXPECT_EQ(sdk->loadRequests("inter-high"), 1);
  t.RunSeconds(0.9);
  EXPECT_EQ(sdk->loadRequests("inter-high"), 1);
  t.RunSeconds(0.2);
  EXPECT_EQ(sdk->loadRequests("inter-high"), 2);
  // Only the unit that was shown is requested again; the normal one is still loaded from the
  // start.
  EXPECT_EQ(sdk->loadRequests("inter"), 1);
  // Half a second more lets the second load finish. Were the handler attached again with each
  // request, the second load would log two lines and the count would be 3 instead of 2.
  t.RunSeconds(0.5);
  EXPECT_TRUE(Logged("AM_Interstitial_High_OnAdLoaded interstitial inter-high"));
  // Repeated requests do not pile up handlers: one line per load.
  EXPECT_EQ(CountLogged("AM_Interstitial_High_OnAdLoaded"), 2u);
}

// failingUnits is matched by unit identifier, so only the high-price load fails and the normal one
// is ready. It is set before Configure because the first loads happen there.
TEST_F(AdsManagerTest, FailedHighPriceLoadFallsBackToTheNormalInterstitial) {
  t.engine().Get<MobileAdsSdk>()->settings.failingUnits = {"inter-high"};
  Configure(Interstitial(R"(["Admob"])"));
  EXPECT_TRUE(Logged("AM_Interstitial_High_OnAdFailedToLoad No fill"));
  m->ShowInterstitial(PlaceholderName::GamePlayFail);
  EXPECT_TRUE(Logged("ShowInterstitial(): Adnetwork ADMOB Found"));
  EXPECT_FALSE(m->_isHighECP);
  EXPECT_EQ(screen().label(), "interstitial inter");
}

// The native rectangle and the cross promotion interstitial must not be on screen together. A
// request to show the rectangle while the interstitial is open is kept and carried out on closing,
// without a second call.
TEST_F(AdsManagerTest, NativeRectWaitsForTheCrossPromotionInterstitialToClose) {
  extraObjects = R"(,{"name":"CrossPanel","active":false})";
  Configure(Interstitial(R"(["OrtoAds", "Admob"])", R"(, "NativeRect": {"Enabled": true, "Network": ["Admob"]})"),
            R"(,{"type":"CrossPromoInterstitial","fields":{"_interstitialPanel":"/CrossPanel"}})");
  // Fired by hand to give the interstitial one app to show, with no download involved.
  services().onInterstitialLoaded.Fire({AppDetails("market://details?id=com.other", nullptr, "com.other")});
  CrossPromoInterstitial* cross = CrossPromoInterstitial::Instance();
  ASSERT_NE(cross, nullptr);
  ASSERT_TRUE(cross->isLoaded());
  ASSERT_TRUE(m->nativeRectView && m->nativeRectView->loaded());

  // Hidden first, so that the visibility checked at the end must come from the later request.
  m->hideNativeRect();
  m->ShowInterstitial(PlaceholderName::GamePlayFail);
  EXPECT_TRUE(m->_isCrossInterVisible);
  EXPECT_TRUE(t.Find("/CrossPanel")->activeSelf());
  EXPECT_FALSE(screen().showing());  // the mobile network was not asked
  m->showNativeRect();
  EXPECT_FALSE(m->nativeRectView->visible());
  cross->hideInterstitial();
  EXPECT_FALSE(m->_isCrossInterVisible);
  EXPECT_TRUE(m->nativeRectView->visible());
}

// The banner needs 1.2 s to load, so showBanner comes too early and is remembered. hideBanner does
// not cancel that pending request, and the banner appears once loading ends within the 1.5 s run.
TEST_F(AdsManagerTest, PlacementBannerIsShownOnceReadyEvenIfHiddenMeanwhile) {
  t.engine().Get<PlacementAdsSdk>()->settings.loadSeconds = 1.2;
  Configure(R"({"BanerAd": {"Enabled": true, "Position": "BottomCentre", "Network": ["Unity"]},
                "Interstitial": {"placeholder": {}}, "Rewarded": {"placeholder": {}}})");
  PlacementAdsSdk* sdk = t.engine().Get<PlacementAdsSdk>();
  EXPECT_EQ(m->_currentBannerNetwork, AdNetworkName::UNITY);
  m->showBanner();
  m->hideBanner();
  EXPECT_FALSE(sdk->bannerVisible());
  t.RunSeconds(1.5);
  EXPECT_TRUE(sdk->bannerVisible());
  EXPECT_EQ(sdk->bannerPosition(), PlacementBannerPosition::BottomCenter);
}

// Test mode swaps the mobile network's identifiers for samples, so both interstitial price levels
// end up with the same unit. The swap does not rescue an identifier missing from the document: the
// second banner is enabled, has no identifier, and gets no view.
TEST_F(AdsManagerTest, TestModeUsesSampleIdentifiersButEmptyIdentifiersStillDisable) {
  Configure(R"({"BanerAd": {"Enabled": true, "Network": ["Admob"]}, "BanerAd2": {"Enabled": true, "Network": ["Admob"]},
                "Interstitial": {"placeholder": {}}, "Rewarded": {"placeholder": {}}})",
            "", /*testMode=*/true);
  MobileAdsSdk* sdk = t.engine().Get<MobileAdsSdk>();
  EXPECT_EQ(sdk->appId(), sdk->settings.sampleAppId);
  // The placement network is told test mode and keeps the game's identifier.
  PlacementAdsSdk* placements = t.engine().Get<PlacementAdsSdk>();
  EXPECT_EQ(placements->gameId(), "game");
  EXPECT_TRUE(placements->testMode());
  ASSERT_TRUE(m->bannerView);
  EXPECT_EQ(m->bannerView->unitId(), sdk->settings.sampleBannerId);
  EXPECT_EQ(m->AM_Interstitial->unitId(), sdk->settings.sampleInterstitialId);
  EXPECT_EQ(m->AM_InterstitialHigh->unitId(), sdk->settings.sampleInterstitialId);
  EXPECT_TRUE(Logged("AdmobBanner2 Id empty"));  // no second banner identifier configured
  EXPECT_EQ(m->bannerView2, nullptr);
  EXPECT_TRUE(m->bannerView->visible());
  m->hideBanner();
  EXPECT_FALSE(m->bannerView->visible());
}

// Instance() may be called through even when no manager exists, so game code needs no check of its
// own. Such calls leave no alert, no callback and no log line.
TEST(AdsManagerAbsentTest, CallsWithoutALiveManagerDoNothing) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects":[]})"));
  EXPECT_FALSE(OrtoAdsManager::IsPresent());
  bool called = false;
  OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::LvlSelectNext);
  OrtoAdsManager::Instance()->ShowRewardedVideo(PlaceholderName::RewardedLocation1, [&](auto&, auto&) { called = true; });
  OrtoAdsManager::Instance()->showBanner();
  OrtoAdsManager::Instance()->hideNativeRect();
  // A few frames give delayed work a chance to show itself before the checks.
  t.Frames(3);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t.engine().Get<NativeAlert>()->visible());
  EXPECT_TRUE(t.log().lines().empty());
}

}  // namespace
}  // namespace hb::test
