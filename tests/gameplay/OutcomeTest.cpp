#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "character/TPCamera.h"
#include "engine/anim/Animation.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "engine/ui/Text.h"
#include "gameplay/GameStat.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb::test {
namespace {

class OutcomeTest : public MissionTest {
 protected:
  GameStat* Outcome() { return t.Get<GameStat>("/Scripts"); }
  std::string ActiveScene() { return t.engine().scenes().activeName(); }
};

TEST_F(OutcomeTest, WakingClearsTheMenuFlagAndTheFirstFrameShowsTheNameAndRunsTime) {
  GameStat::Dummy = 1;
  PlayerPrefs::SetString("UserName", "Bramble");
  t.engine().time().timeScale = 0;  // left frozen by the scene before
  Play(2);
  EXPECT_EQ(GameStat::Dummy, 0);
  EXPECT_EQ(GameStat::instance.get(), Outcome());
  EXPECT_EQ(t.Get<Text>("/Canvas/NamePlate")->text, "Bramble");
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(OutcomeTest, ASecondControllerRemovesItsOwnObject) {
  Play(2, [](Json& doc) {
    doc["objects"].push_back({{"name", "MoreScripts"}, {"components", {{{"type", "GameStat"}}}}});
  });
  t.Frame(kFrame);
  EXPECT_EQ(t.Find("/MoreScripts"), nullptr);
  EXPECT_EQ(GameStat::instance.get(), Outcome());
}

// A mission ends one way: both chains may run, the first result panel shown
// decides and stops the clock, and the other chain is ignored with a log line
// even when the clock runs again (Resume behind the panel).
TEST_F(OutcomeTest, TheFirstPanelShownDecidesTheOutcome) {
  // Dying 1 s after reaching home: the failure panel comes at 4 s, before
  // the completion's at 13 s, and nothing is paid.
  PlayerPrefs::SetInt("PlayerCash", 10);
  Play(5);
  Outcome()->CompleteFun1();
  t.RunSeconds(1, kFrame);
  Outcome()->FailFun1();
  t.RunSeconds(3.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/FailPanel"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  Outcome()->Resume();
  t.RunSeconds(12, kFrame);
  EXPECT_TRUE(t.log().Contains("Mission already lost: completion ignored"));
  EXPECT_FALSE(Active("/Canvas/CompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 10);
  // Even a step called by name pays nothing once the mission is lost.
  Outcome()->CompleteFun3();
  EXPECT_FALSE(Active("/Canvas/CompletePanel"));
  EXPECT_EQ(LogCount("Level Complete Ho Gia Ha"), 0);

  // Dying 12 s after reaching home: the completion panel comes first.
  Play(5);
  Outcome()->CompleteFun1();
  t.RunSeconds(12, kFrame);
  Outcome()->FailFun1();
  t.RunSeconds(1.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/CompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 10 + 450);
  Outcome()->Resume();
  t.RunSeconds(5, kFrame);
  EXPECT_TRUE(t.log().Contains("Mission already won: failure ignored"));
  EXPECT_FALSE(Active("/Canvas/FailPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 10 + 450);
}

TEST_F(OutcomeTest, TwoChainsFallingDueTogetherPayOnce) {
  PlayerPrefs::SetInt("PlayerCash", 0);
  Play(4);
  Outcome()->CompleteFun1();
  Outcome()->CompleteFun1();
  t.RunSeconds(13.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/CompletePanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 400);
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 400);
  EXPECT_EQ(LogCount("Level Cash: "), 1);
}

// Each record is paid from its own level number.
TEST_F(OutcomeTest, BothCashRecordsArePaidForTheLevelPlayed) {
  PlayerPrefs::SetInt("PlayerCash", 5);
  PlayerPrefs::SetInt("CTOTALCASH", 7);
  Play(2);
  SessionManager::CurrentLevel = 9;  // the level loaded, whatever Level_Num says
  Outcome()->CompleteFun3();
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 5 + 650);
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 7 + 650);
  EXPECT_EQ(PlayerPrefs::GetInt("CUNLOCKEDLEVELS"), 10);
  EXPECT_TRUE(t.log().Contains("Level Cash: 655"));
}

TEST_F(OutcomeTest, RescueChainLeavesTheCameraStillAndShowsThePanelAfterFiveSeconds) {
  Play(0);
  Outcome()->CompleteFun1_2();
  t.RunSeconds(3.05, kFrame);
  EXPECT_FALSE(Active("/Canvas/Controls/AttackButton"));
  EXPECT_EQ(t.Find("/Canvas/MiniMap")->transform()->localScale(), Vector3(0, 0, 0));
  EXPECT_FALSE(t.Get<TPCamera>("/TpCamera")->enabled());
  EXPECT_FALSE(t.Get<Animation>("/TpCamera")->isPlaying());
  t.RunSeconds(1.9, kFrame);
  EXPECT_FALSE(Active("/Canvas/CompletePanel"));
  t.RunSeconds(0.1, kFrame);
  EXPECT_TRUE(Active("/Canvas/CompletePanel"));
}

TEST_F(OutcomeTest, NextSetsTheMenuFlagAndLeavesForTheMainMenu) {
  Play(3);
  Outcome()->Next();
  EXPECT_EQ(GameStat::Dummy, 1);
  EXPECT_TRUE(Active("/Canvas/Loading"));
  EXPECT_TRUE(t.engine().scenes().hasPending());
  t.Frame(kFrame);
  EXPECT_EQ(t.engine().scenes().activeName(), "MainMenu");
  t.Frame(kFrame);
  // The menu opens on the level selection.
  EXPECT_TRUE(Active("/Canvas/LevelSelectionPanel"));
  EXPECT_FALSE(Active("/Canvas/MainMenuPanel"));
}

TEST_F(OutcomeTest, HomeLeavesForTheMainMenuWithoutTheFlag) {
  Play(3);
  Outcome()->Home();
  EXPECT_EQ(GameStat::Dummy, 0);
  EXPECT_TRUE(Active("/Canvas/Loading"));
  t.Frame(kFrame);
  EXPECT_EQ(t.engine().scenes().activeName(), "MainMenu");
  t.Frame(kFrame);
  EXPECT_TRUE(Active("/Canvas/MainMenuPanel"));
  EXPECT_FALSE(Active("/Canvas/LevelSelectionPanel"));
}

// Analytics hear about the result with the stored level number.
TEST_F(OutcomeTest, ResultPanelsReportTheLevelToAnalytics) {
  const char* services =
      R"({"name":"OrtoServices","components":[{"type":"OrtoAllPluginsDonotDestroy","fields":{"_domianNameURL":"TARVO_DOT_COM"}},{"type":"OrtoLogsManager"},)"
      R"({"type":"OrtoAdsManager"},{"type":"OrtoAnalyticsManager"}]})";
  auto withServices = [&](Json& doc) { doc["objects"].push_back(Json::parse(services)); };
  Play(5, withServices);
  Outcome()->CompleteFun3();
  const auto& events = t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events();
  ASSERT_GE(events.size(), 1u);
  EXPECT_EQ(events.back(), "level_5_complete");
  Play(6, withServices);
  Outcome()->FailFun2();
  EXPECT_EQ(events.back(), "level_6_failed");
}

}  // namespace
}  // namespace hb::test
