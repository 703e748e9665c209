// Waiting for a configuration document: the host's wait screen is shown with
// how far the time-out has gone, and a quit asked for there ends the wait at
// once instead of at the time-out. A host that cannot hold a frame (the
// browser page) runs no frame until the documents are in.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/host/Host.h"
#include "engine/host/WaitScreen.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "services/OrtoServices.h"
#include "services/ServerDocumentFetch.h"
#include "support/LocalHttpServer.h"
#include "support/SilentServer.h"
#include "support/TestEngine.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

// Writes down what it was asked to show; the player quits at the n-th showing.
class RecordingWait : public WaitScreen {
 public:
  explicit RecordingWait(size_t quitAt) : quitAt_(quitAt) {}
  bool Show(double progress) override {
    shown.push_back(progress);
    return shown.size() < quitAt_;
  }
  std::vector<double> shown;

 private:
  size_t quitAt_;
};

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

class ServerDocumentWaitTest : public ::testing::Test {
 protected:
  ServerDocumentWaitTest() {
    t.engine().MakeCurrent();
    t.engine().Get<OrtoServices>()->settings.configTimeoutSeconds = 30;
  }
  HttpResponse Fetch(const std::string& url) {
    std::shared_ptr<HttpOperation> op = StartServerDocument(t.engine(), url);
    EXPECT_TRUE(op);
    return op ? AwaitServerDocument(t.engine(), *op) : HttpResponse{};
  }
  TestEngine t;
};

TEST_F(ServerDocumentWaitTest, ProgressGrowsWhileTheServerIsSilentAndAQuitEndsTheWaitAtOnce) {
  SilentServer silent;
  ASSERT_TRUE(silent.ok());
  auto wait = std::make_shared<RecordingWait>(15);  // about half a second of showings
  t.engine().Provide<WaitScreen>(wait);

  const auto start = std::chrono::steady_clock::now();
  HttpResponse r = Fetch(silent.Url("/ads.json"));
  const double took = Since(start);
  EXPECT_EQ(r.result, HttpResponse::Result::NetworkError);
  EXPECT_LT(took, 10.0) << "the quit ended the wait, not the 30 s time-out";

  ASSERT_GE(wait->shown.size(), 15u);
  EXPECT_LT(wait->shown.front(), 0.05);
  for (size_t i = 1; i < wait->shown.size(); ++i) EXPECT_GE(wait->shown[i], wait->shown[i - 1]);
  // Of the 30 s allowed, what had passed at the last showing.
  EXPECT_GT(wait->shown.back(), 0.0);
  EXPECT_LE(wait->shown.back(), took / 30 + 1e-9);
}

TEST_F(ServerDocumentWaitTest, ASlowAnswerIsWaitedForWithTheScreenUp) {
  LocalHttpServer server;
  server.Get("/ads.json", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    res.set_content(R"({"AllEnabled": true})", "application/json");
  });
  server.Start();
  auto wait = std::make_shared<RecordingWait>(1000000);
  t.engine().Provide<WaitScreen>(wait);
  HttpResponse r = Fetch(server.Url("/ads.json"));
  EXPECT_EQ(r.result, HttpResponse::Result::Success);
  EXPECT_EQ(r.body, R"({"AllEnabled": true})");
  EXPECT_GE(wait->shown.size(), 3u);  // at 30 a second over 0.4 s
  for (double p : wait->shown) EXPECT_LT(p, 0.1);
}

// Shows nothing; holds no frame, as the page cannot.
class PageLikeHost : public Host {
 public:
  explicit PageLikeHost(Engine& engine) : Host(engine) { ProvideWaitScreen(); }
  int loadingShown = 0;

 protected:
  void PresentLoading(double) override { ++loadingShown; }
  bool HoldsFrame() const override { return false; }
};

TEST_F(ServicesTest, OnAHostThatCannotHoldAFrameTheDocumentsComeBetweenFramesInTheirOrder) {
  LocalHttpServer server;
  server.Get("/AdsMediation/(.*)", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    res.set_content(R"({"OrtoLogs": true, "AllEnabled": false})", "application/json");
  });
  server.Get("/OrtoAnalytics/(.*)", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})", "application/json");
  });
  server.Start();
  PointAt(server.Url("/"));
  ServicesScene scene;
  scene.analytics = true;
  LoadScene(scene);
  const std::vector<std::string>& events = t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events();

  PageLikeHost host(t.engine());
  double now = 0;
  host.StartRun(now);
  ASSERT_TRUE(host.Step(now += 1.0 / 60));
  EXPECT_FALSE(Logged("AllDataJson: ")) << "the first frame does not wait";
  EXPECT_TRUE(events.empty());
  int turns = 0;
  while (!host.Step(now += 1.0 / 60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_LT(++turns, 1000) << "the documents never came";
  }
  EXPECT_EQ(t.engine().time().frameCount, 2);
  EXPECT_GE(host.loadingShown, 10);  // 300 ms of turns at most 5 ms apart

  std::string log = AllLog();
  size_t ads = log.find("AllDataJson: "), adsOff = log.find("Ads are Disabled From Server Side");
  size_t analytics = log.find("AllJsonData: "), analyticsOn = log.find("Analytics are enabled From Server Side");
  ASSERT_NE(analytics, std::string::npos) << log;
  EXPECT_LT(ads, adsOff) << log;
  EXPECT_LT(adsOff, analytics) << "the ad document is applied before the analytics one\n" << log;
  EXPECT_LT(analytics, analyticsOn) << log;
  const std::vector<std::string> startUp{"GameLaunch_com.hoofbeat.game", "VersionNo_" + Application::version(),
                                         "DomainName_TARVO_DOT_COM"};
  EXPECT_EQ(events, startUp);
}

}  // namespace
}  // namespace hb::test
