#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/kit/analytics/KeyedAnalyticsBackend.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoAnalyticsServerController.h"
#include "support/LocalHttpServer.h"
#include "tests/services/ServicesFixture.h"

namespace hb::test {
namespace {

class AnalyticsTest : public ServicesTest {
 protected:
  explicit AnalyticsTest(EngineConfig cfg = Config()) : ServicesTest(std::move(cfg)) {}
  static EngineConfig Config() {
    EngineConfig c = TestConfig();
    c.appVersion = "1.2";
    return c;
  }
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

TEST_F(AnalyticsTest, UnreachableServerUsesThePackagedDocument) {
  PointAt("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  OrtoAnalyticsManager* m = Start();
  EXPECT_TRUE(m->_AnalyticsEnabled);
  EXPECT_EQ(m->_adAnalyticsIDS._FlurryID, "local-analytics-key");
  EXPECT_EQ(Named().size(), 3u);
}

TEST_F(AnalyticsTest, EventsAreRefusedBeforeTheManagerWakes) {
  // The component exists but its object has not been activated yet.
  ServicesScene scene;
  scene.extraObjects = R"(,{"name":"Late","active":false,"components":[{"type":"OrtoAnalyticsManager"}]})";
  LoadScene(scene);
  t.Frame();
  auto* late = t.Find("/Late")->GetComponent<OrtoAnalyticsManager>();
  ASSERT_FALSE(late->isFromAwake);
  late->_AnalyticsEnabled = true;
  late->LogEvent("early");
  EXPECT_TRUE(LoggedError("OrtoLogsManager: OrtoAnalyticsManager: LOAD SPLASH SCREEN ANALYTICS NOT WORKING..."));
  EXPECT_TRUE(Named().empty());
}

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

TEST(AnalyticsAbsentTest, EventsWithoutAManagerDoNothing) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects":[]})"));
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayBtn);
  OrtoAnalyticsManager::Instance()->LogEvent("free_form");
  EXPECT_FALSE(OrtoAnalyticsManager::IsPresent());
  EXPECT_TRUE(t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events().empty());
}

TEST(AnalyticsBackendFileTest, EachEventIsOneJsonLineWithATimestamp) {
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
