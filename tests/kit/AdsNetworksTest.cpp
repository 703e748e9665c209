/*
 * Exercises the simulated ad networks, the ad screen they share and the keyed analytics back end,
 * all taken as services from a test engine. An ad goes through a fixed path: initialise the
 * network, create or name the unit, load it, let the load time pass, then show it. The tests step
 * engine time with RunSeconds to just before or just after a limit and read the events gathered by
 * callbacks. AdScreen is the common state: its autoComplete flag decides whether an ad ends by
 * itself or waits for Close.
 */
#include <gtest/gtest.h>

#include "engine/kit/ads/AdScreen.h"
#include "engine/kit/ads/MobileAdsSdk.h"
#include "engine/kit/ads/MobileBannerView.h"
#include "engine/kit/ads/MobileInterstitialAd.h"
#include "engine/kit/ads/MobileRewardedAd.h"
#include "engine/kit/ads/PlacementAdsSdk.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/kit/alert/NativeAlert.h"
#include "engine/kit/analytics/KeyedAnalyticsBackend.h"
#include "support/TestEngine.h"

namespace hb::test {
namespace {

// The constructor fixes short times that the tests rely on: with loads of 0.5 seconds, 0.4 is too
// early and 0.6 is late enough. The accessors return the engine's own services, so settings
// changed through them hold for the rest of the test.
class AdsNetworksTest : public ::testing::Test {
 protected:
  AdsNetworksTest() {
    mobile().settings.loadSeconds = 0.5;
    mobile().settings.rewardedSeconds = 2;
    placement().settings.loadSeconds = 0.5;
    placement().settings.videoSeconds = 1;
  }
  MobileAdsSdk& mobile() { return *t.engine().Get<MobileAdsSdk>(); }
  PlacementAdsSdk& placement() { return *t.engine().Get<PlacementAdsSdk>(); }
  AdScreen& screen() { return *t.engine().Get<AdScreen>(); }
  TestEngine t;
};

TEST_F(AdsNetworksTest, LoadsReportAfterTheirTimeOnTheMainThreadAndCanFail) {
  mobile().Initialize("app");
  // The list is read by unit name, so "bad" fails while "good", requested in the same frame, still
  // loads.
  mobile().settings.failingUnits = {"bad"};
  auto good = mobile().CreateInterstitial("good");
  auto bad = mobile().CreateInterstitial("bad");
  std::vector<std::string> events;
  good->OnAdLoaded.Connect([&](const std::string&) { events.push_back("good loaded"); });
  bad->OnAdFailedToLoad.Connect([&](const std::string& e) { events.push_back("bad " + e); });
  good->LoadAd();
  bad->LoadAd();
  t.RunSeconds(0.4);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(good->IsLoaded());
  // This brings the total to 0.6 seconds, past the load time of 0.5. Both results arrive in the
  // order the loads were asked for.
  t.RunSeconds(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"good loaded", "bad No fill"}));
  EXPECT_TRUE(good->IsLoaded());
  EXPECT_FALSE(bad->IsLoaded());
  EXPECT_EQ(mobile().loadRequests("good"), 1);
}

// Initialize is left out on purpose. The load is refused through the failure event instead of
// being dropped silently, and the banner stays hidden.
TEST_F(AdsNetworksTest, NothingLoadsBeforeTheNetworkIsInitialised) {
  auto banner = mobile().CreateBannerView("b", MobileAdSize::Banner, MobileAdPosition::Bottom);
  std::string error;
  banner->OnAdFailedToLoad.Connect([&](const std::string& e) { error = e; });
  banner->LoadAd();
  t.RunSeconds(1);
  EXPECT_FALSE(banner->visible());
  EXPECT_EQ(error, "Mobile ads not initialised");
}

TEST_F(AdsNetworksTest, RewardOnlyWhenWatchedToTheEnd) {
  mobile().Initialize("app");
  // Without this the ad would finish by itself and the early close could not be tried.
  screen().autoComplete = false;  // the player closes the ad, as in the windowed host
  // Each pass makes a new ad with its own counters. Closing after 1.0 of the 2 seconds pays
  // nothing and closing after 2.1 pays once; OnAdClosed comes once either way, so it says nothing
  // about a reward.
  for (bool watchToEnd : {false, true}) {
    auto ad = mobile().CreateRewardedAd("r");
    int rewards = 0, closes = 0;
    ad->OnUserEarnedReward.Connect([&](double, const std::string&) { ++rewards; });
    ad->OnAdClosed.Connect([&] { ++closes; });
    ad->LoadAd();
    t.RunSeconds(0.6);
    ad->Show();
    ASSERT_TRUE(screen().showing());
    EXPECT_EQ(screen().kind(), AdScreen::Kind::Rewarded);
    t.RunSeconds(watchToEnd ? 2.1 : 1.0);
    screen().Close();
    EXPECT_EQ(rewards, watchToEnd ? 1 : 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ad->IsLoaded());  // one load serves one show
  }
}

TEST_F(AdsNetworksTest, HeadlessAdsCompleteByThemselvesOnRealTime) {
  mobile().Initialize("app");
  auto ad = mobile().CreateRewardedAd("r");
  int rewards = 0;
  ad->OnUserEarnedReward.Connect([&](double, const std::string&) { ++rewards; });
  ad->LoadAd();
  t.RunSeconds(0.6);
  // Time is frozen after the load and before the show, so the ad's two seconds have to run on
  // unscaled time. A game that pauses itself for an ad would otherwise wait forever.
  t.engine().time().timeScale = 0;
  ad->Show();
  t.RunSeconds(2.1);
  EXPECT_FALSE(screen().showing());
  EXPECT_EQ(rewards, 1);
}

// A refused show does not use up the load: b stays loaded and can be shown later, unlike an ad
// that really came on screen.
TEST_F(AdsNetworksTest, OneFullScreenAdAtATime) {
  mobile().Initialize("app");
  auto a = mobile().CreateRewardedAd("a");
  auto b = mobile().CreateRewardedAd("b");
  std::string failed;
  b->OnAdFailedToShow.Connect([&](const std::string& m) { failed = m; });
  a->LoadAd();
  b->LoadAd();
  t.RunSeconds(0.6);
  a->Show();
  b->Show();
  EXPECT_EQ(failed, "Another ad is on screen");
  EXPECT_TRUE(b->IsLoaded());
}

// Writes every callback into one list, so a test can check the order between different kinds of
// events and not just their number.
struct Recorder : PlacementAdsListener {
  std::vector<std::string> events;
  void OnPlacementReady(const std::string& p) override { events.push_back("ready " + p); }
  void OnPlacementDidFinish(const std::string& p, PlacementShowResult r) override {
    events.push_back("finish " + p + (r == PlacementShowResult::Finished ? " finished"
                                      : r == PlacementShowResult::Skipped ? " skipped"
                                                                          : " failed"));
  }
  void OnPlacementDidError(const std::string& m) override { events.push_back("error " + m); }
  void OnPlacementDidStart(const std::string& p) override { events.push_back("start " + p); }
};

// Closing after 0.3 of the one-second video counts as skipped. Showing a placement that was never
// loaded gives two events, an error and then a failed finish, so a caller waiting for the finish
// is still answered.
TEST_F(AdsNetworksTest, PlacementsReportReadinessAndHowTheyEnded) {
  Recorder rec;
  placement().Initialize("game", true);
  placement().AddListener(&rec);
  placement().Load("video");
  EXPECT_FALSE(placement().IsReady("video"));
  t.RunSeconds(0.6);
  EXPECT_TRUE(placement().IsReady("video"));
  screen().autoComplete = false;
  // Show without a name plays "video" here, as the recorded start event tells.
  placement().Show();
  t.RunSeconds(0.3);
  screen().Close();
  placement().Show("rewardedVideo");  // never loaded
  // The recorder is a local and is destroyed before the fixture's engine, so the engine must give
  // up its pointer first.
  placement().RemoveListener(&rec);
  const std::vector<std::string> expected{"ready video", "start video", "finish video skipped",
                                          "error Placement rewardedVideo is not ready",
                                          "finish rewardedVideo failed"};
  EXPECT_EQ(rec.events, expected);
  // Showing used up the load, even though the video was skipped.
  EXPECT_FALSE(placement().IsReady("video"));
}

TEST_F(AdsNetworksTest, PlacementBannerShowsOnlyWhenReady) {
  placement().Initialize("game", false);
  placement().BannerShow("Banner");
  EXPECT_FALSE(placement().bannerVisible());
  placement().Load("Banner");
  t.RunSeconds(0.6);
  placement().BannerSetPosition(PlacementBannerPosition::BottomCenter);
  placement().BannerShow("Banner");
  EXPECT_TRUE(placement().bannerVisible());
  placement().BannerHide();
  EXPECT_FALSE(placement().bannerVisible());
}

TEST_F(AdsNetworksTest, ScenarioStepsCloseTheAdAndDismissTheAlert) {
  ScenarioContext ctx{t.engine(), [this](int n) { t.Frames(n); }};
  std::string error;
  // A step counts as passed on kPassed alone; any other outcome makes run return false, with the
  // reason left in error.
  auto run = [&](const char* line) { return ScenarioSteps::Run(ctx, line, error) == ScenarioSteps::Outcome::kPassed; };
  EXPECT_FALSE(run("close-ad"));
  EXPECT_EQ(error, "close-ad: expected an ad on screen, found none");
  // Starts as true so that the check below proves the callback really ran and reported an ad that
  // was not watched to the end.
  bool watched = true;
  screen().autoComplete = false;
  screen().Present(AdScreen::Kind::Rewarded, "test", 5, [&](bool w) { watched = w; });
  EXPECT_TRUE(run("close-ad"));
  EXPECT_FALSE(watched);
  t.engine().Get<NativeAlert>()->ShowAlertBox("hi");
  EXPECT_TRUE(run("dismiss-alert"));
  EXPECT_FALSE(t.engine().Get<NativeAlert>()->visible());
  // The first step already took the alert away, so a second one finds nothing to dismiss and
  // fails.
  EXPECT_FALSE(run("dismiss-alert"));
}

// An event sent before the start is refused and not kept for later: the delivered list holds
// level_1_play alone.
TEST(AnalyticsBackendsTest, KeyedBackEndTakesEventsOnlyOnceStarted) {
  TestEngine t;
  KeyedAnalyticsBackend* keyed = t.engine().Get<KeyedAnalyticsBackend>();
  EXPECT_FALSE(keyed->LogEvent("too_early"));
  keyed->Start("", {});
  EXPECT_FALSE(keyed->started());  // no key, no start
  keyed->Start("key", {true, true, KeyedAnalyticsBackend::LogLevel::Verbose});
  EXPECT_TRUE(keyed->LogEvent("level_1_play"));
  EXPECT_EQ(keyed->delivered().events(), std::vector<std::string>{"level_1_play"});
  EXPECT_TRUE(t.log().Contains("KeyedAnalytics: event level_1_play"));  // its own logging was asked for
}

}  // namespace
}  // namespace hb::test
