/*
 * Follows analytics from the configuration document to the delivered events. A local server
 * supplies the document, the manager applies it while the scene starts, and two back ends record
 * what they receive: one needs a key to start, the other does not. The server address must be set
 * before the scene is loaded, since the fetch belongs to start-up. Further tests cover the
 * packaged document, quitting, fetching both documents in parallel, a missing manager and the
 * event file on disk.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/kit/analytics/KeyedAnalyticsBackend.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoAnalyticsServerController.h"
#include "support/LocalHttpServer.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

// The configuration goes through the constructor because the engine is built there. The version
// set in Config() is the one that appears in the "VersionNo_1.2" event.
class AnalyticsTest : public ServicesTest {
 protected:
  explicit AnalyticsTest(EngineConfig cfg = Config()) : ServicesTest(std::move(cfg)) {}
  static EngineConfig Config() {
    EngineConfig c = TestConfig();
    c.appVersion = "1.2";
    return c;
  }
  // The document is captured by value because the handler runs after this call has returned. The
  // ad route is served as well, with ads off, so the ad manager also gets an answer. Call this
  // before Start().
  void Serve(const std::string& analyticsDoc) {
    server_.Get("/OrtoAnalytics/(.*)", [analyticsDoc](const httplib::Request&, httplib::Response& res) {
      res.set_content(analyticsDoc, "application/json");
    });
    server_.Get("/AdsMediation/(.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"OrtoLogs": true, "AllEnabled": false})", "application/json");
    });
    server_.Start();
    PointAt(server_.Url("/"));
  }
  OrtoAnalyticsManager* Start() {
    ServicesScene scene;
    scene.analytics = true;
    LoadScene(scene);
    t.Frame();
    return t.Get<OrtoAnalyticsManager>("/OrtoServices");
  }
  const std::vector<std::string>& Keyed() { return t.engine().Get<KeyedAnalyticsBackend>()->delivered().events(); }
  const std::vector<std::string>& Named() { return t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events(); }

  LocalHttpServer server_;
};

// Both back ends must receive the same events in the same order, so one expected list serves for
// both.
TEST_F(AnalyticsTest, StartUpSendsThreeEventsInOrder) {
  Serve(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "key-1"}})");
  Start();
  KeyedAnalyticsBackend* keyed = t.engine().Get<KeyedAnalyticsBackend>();
  EXPECT_TRUE(keyed->started());
  EXPECT_EQ(keyed->key(), "key-1");
  const std::vector<std::string> expected{"GameLaunch_com.hoofbeat.game", "VersionNo_1.2", "DomainName_TARVO_DOT_COM"};
  EXPECT_EQ(Keyed(), expected);
  EXPECT_EQ(Named(), expected);
}

// The text "TRUE" switches debug mode on just as a JSON true does. Without FlurryID the keyed back
// end does not start and receives nothing, while the named one still gets the event. The number 4
// becomes part of the name: level_4_failed.
TEST_F(AnalyticsTest, DebugModeEchoesEventsAndTheFirstBackEndNeedsItsKey) {
  Serve(R"({"AnalyticsEnabled": true, "DebugMode": "TRUE", "AnalyticsIDs": {"OneSignalID": "x"}})");
  OrtoAnalyticsManager* m = Start();
  EXPECT_TRUE(Logged("Flurry Id empty"));
  m->LogEvent(OrtoAnalyticsEvent::LevelFailed, 4);
  EXPECT_TRUE(Logged("OrtoLogsManager: OrtoAnalyticsManager: OrtoAnalytics EVENT: level_4_failed"));
  EXPECT_FALSE(t.engine().Get<KeyedAnalyticsBackend>()->started());
  EXPECT_TRUE(Keyed().empty());
  ASSERT_FALSE(Named().empty());
  EXPECT_EQ(Named().back(), "level_4_failed");
  EXPECT_EQ(m->_adAnalyticsIDS._OneSignalID, "x");
}

// The first document turns both flags on. The second says false for both, but a document with
// analytics off is only logged: neither flag is copied, so debug mode stays on too.
TEST_F(AnalyticsTest, DocumentWithAnalyticsOffKeepsTheDesignerState) {
  Serve(R"({"AnalyticsEnabled": "no way", "DebugMode": true})");
  // "no way" is a non-empty text: it reads as true.
  OrtoAnalyticsManager* m = Start();
  EXPECT_TRUE(m->_AnalyticsEnabled);
  OrtoAnalyticsServerController::Instance().populateOrtoAnalyticsParamsFromResponse(
      *JsonNode::Parse(R"({"AnalyticsEnabled": false, "DebugMode": false})"), *m);
  EXPECT_TRUE(Logged("Analytics are Disabled From Server Side"));
  EXPECT_TRUE(m->_AnalyticsEnabled);
  EXPECT_TRUE(m->_DebugMode);
}

// ClosedPort() yields a port that refuses connections, so the fetch fails. The packaged document
// takes over with its own key, and the three start-up events are still sent.
TEST_F(AnalyticsTest, UnreachableServerUsesThePackagedDocument) {
  PointAt("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  OrtoAnalyticsManager* m = Start();
  EXPECT_TRUE(m->_AnalyticsEnabled);
  EXPECT_EQ(m->_adAnalyticsIDS._FlurryID, "local-analytics-key");
  EXPECT_EQ(Named().size(), 3u);
}

// An inactive object does not run its wake-up step, so isFromAwake stays false.
TEST_F(AnalyticsTest, EventsAreRefusedBeforeTheManagerWakes) {
  // The component exists but its object has not been activated yet.
  ServicesScene scene;
  scene.extraObjects = R"(,{"name":"Late","active":false,"components":[{"type":"OrtoAnalyticsManager"}]})";
  LoadScene(scene);
  t.Frame();
  auto* late = t.Find("/Late")->GetComponent<OrtoAnalyticsManager>();
  ASSERT_FALSE(late->isFromAwake);
  // Enabled by hand so that the refusal can only come from the missing wake-up, not from analytics
  // being off.
  late->_AnalyticsEnabled = true;
  late->LogEvent("early");
  EXPECT_TRUE(LoggedError("OrtoLogsManager: OrtoAnalyticsManager: LOAD SPLASH SCREEN ANALYTICS NOT WORKING..."));
  EXPECT_TRUE(Named().empty());
}

// The scene is loaded twice, so the second load brings its own manager beside the surviving one.
// Both are enabled, yet shutting down must produce one quit event, and it must be the last.
TEST_F(AnalyticsTest, QuitSendsItsEventOnce) {
  Serve(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "k"}})");
  // Switched on by the designer, so a copy left by a second load could send too.
  ServicesScene scene;
  scene.extraComponents = R"(,{"type":"OrtoAnalyticsManager","fields":{"_AnalyticsEnabled":true}})";
  LoadScene(scene);
  t.Frame();
  LoadScene(scene);
  t.Frame();
  t.engine().Shutdown();
  EXPECT_EQ(Named().back(), "OnApplicationQuit");
  EXPECT_EQ(std::count(Named().begin(), Named().end(), "OnApplicationQuit"), 1);
}

// Both configuration documents are asked for together: the ad document's
// server answers only once the analytics request has reached it too. Each
// document is still applied, and logged, in its manager's turn.
TEST_F(ServicesTest, BothConfigurationDocumentsAreFetchedSideBySide) {
  // Declared before the server, so they are destroyed after it: its handlers use them by reference
  // from other threads.
  std::mutex m;
  std::condition_variable cv;
  bool analyticsAsked = false;
  LocalHttpServer server;
  server.Get("/AdsMediation/(.*)", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(m);
    // If the documents were fetched one after the other, this wait would run out after 5 s and the
    // 503 would fail the test instead of hanging it.
    if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return analyticsAsked; })) {
      res.status = 503;
      return;
    }
    res.set_content(R"({"OrtoLogs": true, "AllEnabled": false})", "application/json");
  });
  server.Get("/OrtoAnalytics/(.*)", [&](const httplib::Request&, httplib::Response& res) {
    {
      // The lock is released before notify_all, so the woken handler can take the mutex straight
      // away.
      std::lock_guard lock(m);
      analyticsAsked = true;
    }
    cv.notify_all();
    res.set_content(R"({"AnalyticsEnabled": true, "AnalyticsIDs": {"FlurryID": "key-2"}})", "application/json");
  });
  server.Start();
  PointAt(server.Url("/"));
  // Longer than the 5 s wait in the ad handler, so the client does not give up before that handler
  // has answered.
  services().settings.configTimeoutSeconds = 10;
  ServicesScene scene;
  scene.analytics = true;
  LoadScene(scene);
  t.Frame();

  // Positions in the joined log stand for time: the ad document, its result, the analytics
  // document, its result. Fetching in parallel must not change this order.
  std::string log = AllLog();
  size_t ads = log.find("AllDataJson: {\"OrtoLogs\": true, \"AllEnabled\": false}");
  size_t adsOff = log.find("Ads are Disabled From Server Side");
  size_t analytics = log.find("AllJsonData: ");
  size_t analyticsOn = log.find("Analytics are enabled From Server Side");
  ASSERT_NE(ads, std::string::npos) << log;
  ASSERT_NE(analytics, std::string::npos) << log;
  EXPECT_LT(ads, adsOff) << log;
  EXPECT_LT(adsOff, analytics) << "the ad document is applied before the analytics one\n" << log;
  EXPECT_LT(analytics, analyticsOn) << log;
  EXPECT_EQ(CountLogged("AllJsonData: "), 1u);
  EXPECT_EQ(t.engine().Get<KeyedAnalyticsBackend>()->key(), "key-2");
}

// Both forms of LogEvent, by enumerator and by free text, must be harmless with no manager in the
// scene.
TEST(AnalyticsAbsentTest, EventsWithoutAManagerDoNothing) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects":[]})"));
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayBtn);
  OrtoAnalyticsManager::Instance()->LogEvent("free_form");
  EXPECT_FALSE(OrtoAnalyticsManager::IsPresent());
  EXPECT_TRUE(t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events().empty());
}

TEST(AnalyticsBackendFileTest, EachEventIsOneJsonLineWithATimestamp) {
  // The inner scope destroys the engine before the file is read, so nothing is still being
  // written. The second name holds quotes and a line break; both must be escaped, or the file
  // would have more than two lines and the parser would reject them.
  std::string dir = ContentDirWith("analytics-data", "", "");
  {
    TestEngine t(TestConfig(dir));
    auto* named = t.engine().Get<NamedEventAnalyticsBackend>();
    named->LogEvent("level_1_play");
    named->LogEvent("odd \"name\"\n");
  }
  std::ifstream in(dir + "/analytics-named.jsonl");
  std::string line;
  std::vector<nlohmann::json> lines;
  while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "level_1_play");
  EXPECT_GT(lines[0]["time_ms"].get<long long>(), 0);
  EXPECT_EQ(lines[1]["event"], "odd \"name\"\n");
}

}  // namespace
}  // namespace hb::test
