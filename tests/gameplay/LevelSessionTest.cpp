/*
 * Plays whole levels in the scenarios' gameplay scene and checks how the level manager, UI, sound
 * and stored progress react. Play sets the session's level, lets a test edit the scene document,
 * loads it and runs the first frame, which starts the level. Tests then step time in fixed frames,
 * press UI methods or raise GameComplete, and read panels, texts, logs and preferences. The
 * session state and manager instances are static, so they are reset around each fixture test. The
 * last test needs only the level table and loads a tiny scene of its own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GTSoundManager.h"
#include "foundation/SessionManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelThings.h"
#include "gameplay/UIManager.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

constexpr double kStep = 0.02;  // one frame, one physics step

// These statics outlive the engine that a test creates. Without the reset, a raised GameComplete
// or a leftover instance would reach the next test.
void ResetSession() {
  SessionManager::CurrentLevel = 0;
  SessionManager::GameStart = false;
  SessionManager::timeI = 0;
  SessionManager::GameComplete = false;
  GamePlayManager::Instance.reset();
  GTSoundManager::instance_.reset();
}

// The scenarios' gameplay scene; tests swap in their own level table.
Json FixtureScene() {
  std::ifstream in(std::string(HB_TEST_DIR) + "/scenarios/scenes/GamePlay.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return Json::parse(ss.str());
}

// Looks at root objects only and returns a reference into the document, so an assignment through
// it changes the scene that gets loaded. A component without "fields" gains an empty entry on
// access. A missing object or component throws, so a renamed fixture is noticed at once.
Json& FieldsOf(Json& doc, std::string_view object, std::string_view type) {
  for (Json& o : doc["objects"])
    if (o["name"] == object)
      for (Json& c : o["components"])
        if (c["type"] == type) return c["fields"];
  throw std::runtime_error("fixture lacks " + std::string(object) + "#" + std::string(type));
}

class LevelSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSession(); }
  void TearDown() override { ResetSession(); }

  // Loads the gameplay scene at `level`; `edit` may change the document first.
  void Play(int level, const std::function<void(Json&)>& edit = {}) {
    // Must come before the load and the first frame, since the level start depends on it.
    SessionManager::CurrentLevel = level;
    Json doc = FixtureScene();
    if (edit) edit(doc);
    std::string err;
    // A failed ASSERT leaves Play only; the calling test goes on with whatever manager and ui held
    // before.
    ASSERT_TRUE(t.Load(doc.dump(), &err)) << err;
    t.Frame(kStep);  // first frame: level start
    // Fetched again on every Play, because each load builds new objects and the old pointers no
    // longer apply.
    manager = GamePlayManager::Instance.get();
    ui = t.Get<UIManager>("/Canvas");
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(ui, nullptr);
  }
  // Unlike activeSelf, this also needs every parent to be active. A path that is not found counts
  // as inactive.
  bool Active(std::string_view path) {
    GameObject* go = t.Find(path);
    return go && go->activeInHierarchy();
  }
  std::string TextAt(std::string_view path) {
    Text* text = t.Get<Text>(path);
    return text ? text->text : "<no text>";
  }
  // Counts lines, not occurrences. `from` skips lines logged earlier, which tests that play
  // several levels on one engine need.
  int LogCount(std::string_view s, size_t from = 0) {
    int n = 0;
    const auto& lines = t.log().lines();
    for (size_t i = from; i < lines.size(); ++i) n += lines[i].text.find(s) != std::string::npos;
    return n;
  }
  AudioSource* Effects() { return GTSoundManager::Live()->audioSource_Sounds.get(); }

  test::TestEngine t;
  GamePlayManager* manager = nullptr;
  UIManager* ui = nullptr;
};

TEST_F(LevelSessionTest, StartSwitchesOnTheLevelsContentAndStartsGameplayMusic) {
  Play(2);
  EXPECT_TRUE(Active("/Levels/L2"));
  for (const char* other : {"/Levels/L0", "/Levels/L1", "/Levels/L3", "/Levels/L4"}) EXPECT_FALSE(Active(other));
  EXPECT_TRUE(SessionManager::GameStart);
  EXPECT_TRUE(Active("/Canvas/GamePlayPanel"));
  for (const char* off : {"/Canvas/PausePanel", "/Canvas/LevelFailedPanel", "/Canvas/LevelCompletePanel",
                          "/Canvas/ObjectivePanel", "/Canvas/LoadingPanel", "/Canvas/FPSPanel"})
    EXPECT_FALSE(Active(off)) << off;
  AudioSource* music = GTSoundManager::Live()->_audioSource.get();
  EXPECT_EQ(music->clip, GTSoundManager::Live()->GPMusic);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(LevelSessionTest, FrameRatePanelShowsOnlyWhenAsked) {
  Play(2, [](Json& doc) { FieldsOf(doc, "Canvas", "UIManager")["FPStest"] = true; });
  EXPECT_TRUE(Active("/Canvas/FPSPanel"));
}

TEST_F(LevelSessionTest, ThirtySecondLimitCountsWholeSecondsAndFailsOnce) {
  Play(0);
  // The start frame ran the first step already.
  EXPECT_TRUE(Active("/Canvas/GamePlayPanel/TimeDisplay"));
  // The limit is 30 s and one 0.02 s step has run, so 29.98 is left and is cut to 29.
  EXPECT_EQ(TextAt("/Canvas/GamePlayPanel/TimeDisplay/Seconds"), "29");
  EXPECT_EQ(SessionManager::timeI, 29);

  // Starts at 1 for the frame that Play ran. The bound of 2000 steps, or 40 s, ends the second
  // loop even if the level never fails.
  int steps = 1;
  while (manager->remainingTime() > 12.71f) t.Frame(kStep), ++steps;
  EXPECT_NEAR(manager->remainingTime(), 12.7f, 1e-3f);
  // 12.7 would round to 13, so this shows that the display drops the fraction.
  EXPECT_EQ(TextAt("/Canvas/GamePlayPanel/TimeDisplay/Seconds"), "12");

  while (!t.log().Contains("Level Failed") && steps < 2000) t.Frame(kStep), ++steps;
  // The failure comes with about 0.1 s left, not at zero; the remaining time is then set to
  // exactly 0.
  EXPECT_NEAR(steps * kStep, 29.9, 0.03);
  EXPECT_EQ(SessionManager::timeI, 0);
  EXPECT_FALSE(SessionManager::GameStart);
  EXPECT_FLOAT_EQ(manager->remainingTime(), 0);
  EXPECT_FALSE(Active("/Canvas/GamePlayPanel"));

  // The panel is due 2 s after the failure: absent at 1.9 s, present at 2.05 s.
  t.RunSeconds(1.9, kStep);
  EXPECT_FALSE(Active("/Canvas/LevelFailedPanel"));
  t.RunSeconds(0.15, kStep);
  EXPECT_TRUE(Active("/Canvas/LevelFailedPanel"));
  EXPECT_EQ(Effects()->clip, GTSoundManager::Live()->GameOverSFX);
  EXPECT_TRUE(Effects()->isPlaying());

  t.RunSeconds(10, kStep);
  EXPECT_EQ(LogCount("Level Failed"), 1);
}

TEST_F(LevelSessionTest, LevelWithoutLimitNeverFailsAndHidesTheDisplay) {
  Play(2);
  EXPECT_FALSE(Active("/Canvas/GamePlayPanel/TimeDisplay"));
  // Runs past the 30 s that would fail level 0.
  t.RunSeconds(40, kStep);
  EXPECT_FALSE(t.log().Contains("Level Failed"));
  EXPECT_FALSE(Active("/Canvas/LevelFailedPanel"));
}

TEST_F(LevelSessionTest, ObjectiveFreezesTheWorldAndTheLimitUntilClosed) {
  Play(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Active("/Canvas/ObjectivePanel"));
  EXPECT_FALSE(Active("/Canvas/GamePlayPanel"));
  EXPECT_EQ(TextAt("/Canvas/ObjectivePanel/Box/Objective"), "Find your mate before sunset");
  t.RunSeconds(5, kStep);
  // Exactly the full limit: neither the start frame nor the five seconds behind the panel took
  // anything off.
  EXPECT_FLOAT_EQ(manager->remainingTime(), 20);

  ui->ExitObjectivePanel();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Active("/Canvas/ObjectivePanel"));
  EXPECT_TRUE(Active("/Canvas/GamePlayPanel"));
  t.RunSeconds(1, kStep);
  EXPECT_NEAR(manager->remainingTime(), 19, 0.03);
}

TEST_F(LevelSessionTest, PauseStopsOnlyTheLimitAndResumeContinuesIt) {
  Play(0);
  t.RunSeconds(5, kStep);
  ui->BTNclickGamePause();
  const float held = manager->remainingTime();
  EXPECT_TRUE(t.log().Contains("GamePaused"));
  EXPECT_TRUE(Active("/Canvas/PausePanel"));
  EXPECT_FALSE(Active("/Canvas/GamePlayPanel"));
  // Pausing leaves the time scale alone, so the world keeps running and only the limit is held.
  // About 24.98 s were left, and the 40 s that follow would use them up if the limit still
  // counted.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  t.RunSeconds(40, kStep);
  EXPECT_FLOAT_EQ(manager->remainingTime(), held);
  EXPECT_FALSE(t.log().Contains("Level Failed"));

  ui->BTNclickResumeGame();
  EXPECT_TRUE(t.log().Contains("GameREsumed"));
  EXPECT_FALSE(Active("/Canvas/PausePanel"));
  EXPECT_TRUE(Active("/Canvas/GamePlayPanel"));
  t.RunSeconds(2, kStep);
  EXPECT_NEAR(manager->remainingTime(), held - 2, 0.03);
}

// `panelAfter` is in seconds from the frame that handles the completion. `reward` is the panel's
// text, and its number is also the amount paid.
struct CompletionCase {
  int level;
  bool cutsceneShown;
  double panelAfter;
  const char* reward;
};

TEST_F(LevelSessionTest, CompletionPaysAndUnlocksAtOnceAndShowsThePanelAfterTheWait) {
  for (CompletionCase c : {CompletionCase{3, true, 6, "350"}, CompletionCase{4, false, 2, "400"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    ResetSession();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("CTOTALCASH", 1000);
    PlayerPrefs::SetInt("CUNLOCKEDLEVELS", c.level);
    // Both cases share one engine and its log, so the second must not count the first one's lines.
    const size_t mark = t.log().lines().size();
    Play(c.level);

    SessionManager::GameComplete = true;
    t.Frame(kStep);
    EXPECT_FALSE(SessionManager::GameStart);
    EXPECT_TRUE(t.log().Contains("Level COmpleted", mark));
    EXPECT_EQ(Active("/EndCutscene"), c.cutsceneShown);
    // Checked one frame after completion, seconds before the panel appears: level 3 brings 1000 to
    // 1350 and level 4 brings it to 1400.
    EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 1000 + std::stoi(c.reward));
    EXPECT_EQ(PlayerPrefs::GetInt("CUNLOCKEDLEVELS"), c.level + 1);
    EXPECT_FALSE(Active("/Canvas/GamePlayPanel"));

    // For level 3 the panel is absent after 5.9 s and present after 6.05 s; for level 4 the same
    // check falls at 1.9 and 2.05 s.
    t.RunSeconds(c.panelAfter - 0.1, kStep);
    EXPECT_FALSE(Active("/Canvas/LevelCompletePanel"));
    t.RunSeconds(0.15, kStep);
    EXPECT_TRUE(Active("/Canvas/LevelCompletePanel"));
    EXPECT_EQ(TextAt("/Canvas/LevelCompletePanel/Box/Reward"), c.reward);
    EXPECT_EQ(Effects()->clip, GTSoundManager::Live()->GameCmpltSFX);

    // Runs once, and pays once.
    t.RunSeconds(3, kStep);
    EXPECT_EQ(LogCount("Level COmpleted", mark), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 1000 + std::stoi(c.reward));
    SessionManager::GameComplete = false;
  }
}

struct NextCase {
  int level;
  int records;
  int expected;
};

// Two bounds apply. The table's last record stops level 14 of 15, because 14 is the highest index
// there, and level 15 is a ceiling of its own, which 20 records do not lift. The next scene is
// requested even when the level number stays the same.
TEST_F(LevelSessionTest, NextAdvancesOnlyOntoLevelsTheTableHolds) {
  for (NextCase c : {NextCase{13, 15, 14}, NextCase{14, 15, 14}, NextCase{14, 16, 15}, NextCase{15, 16, 15},
                     NextCase{15, 20, 15}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.records));
    ResetSession();
    Play(c.level, [&](Json& doc) {
      Json table = Json::array();
      // Records with a name only: no limit or objective is set that could affect the start.
      for (int i = 0; i < c.records; ++i) table.push_back(Json{{"Name", "L" + std::to_string(i)}});
      FieldsOf(doc, "Scripts", "LevelThings")["LevelData"] = table;
    });
    ui->BTNclickNextlevel();
    EXPECT_EQ(SessionManager::CurrentLevel, c.expected);
    EXPECT_TRUE(Active("/Canvas/LoadingPanel"));
    EXPECT_TRUE(t.engine().scenes().hasPending());
  }
}

TEST_F(LevelSessionTest, LevelWithoutRecordLogsAnErrorAndRunsWithoutContentOrLimit) {
  Play(7);
  bool reported = false;
  for (const Log::Line& l : t.log().lines()) reported |= l.error && l.text.find("no level record for level 7") != std::string::npos;
  EXPECT_TRUE(reported);
  for (const char* content : {"/Levels/L0", "/Levels/L1", "/Levels/L2", "/Levels/L3", "/Levels/L4"})
    EXPECT_FALSE(Active(content));
  EXPECT_FALSE(Active("/Canvas/GamePlayPanel/TimeDisplay"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  t.RunSeconds(40, kStep);
  EXPECT_FALSE(t.log().Contains("Level Failed"));

  // Completion still works and pays by the level number.
  SessionManager::GameComplete = true;
  t.RunSeconds(2.1, kStep);
  // The amount follows 200 + 50 * level, as in the completion cases: 350 for level 3, 400 for
  // level 4 and 550 for level 7. No record is needed for it.
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 550);
  EXPECT_EQ(TextAt("/Canvas/LevelCompletePanel/Box/Reward"), "550");
}

TEST_F(LevelSessionTest, OutOfRangeTimeLimitsDoNotWrapTheDisplay) {
  // 1e39 is above the largest float, about 3.4e38. The seconds shown must stay large and positive,
  // since a wrapped negative value could look like an expired limit.
  Play(0, [](Json& doc) { FieldsOf(doc, "Scripts", "LevelThings")["LevelData"][0]["time"] = 1e39; });
  EXPECT_GT(SessionManager::timeI, 1000000);
  t.RunSeconds(1, kStep);
  EXPECT_FALSE(t.log().Contains("Level Failed"));
}

TEST_F(LevelSessionTest, TimeDisplayAndParkingImage) {
  Play(2);
  // The number is shown as it is, with no leading zero and no split into minutes.
  ui->TimeUI(7);
  EXPECT_EQ(TextAt("/Canvas/GamePlayPanel/TimeDisplay/Seconds"), "7");
  ui->TimeUI(120);
  EXPECT_EQ(TextAt("/Canvas/GamePlayPanel/TimeDisplay/Seconds"), "120");

  Image* parking = t.Get<Image>("/Canvas/GamePlayPanel/Parking");
  manager->ParkingImageFilling(0.4f);
  EXPECT_FLOAT_EQ(parking->fillAmount(), 0.4f);
  manager->ParkingImageReset();
  EXPECT_FLOAT_EQ(parking->fillAmount(), 0);
}

// Runs outside the fixture, so it calls ResetSession itself at both ends. No frame is needed,
// because getInfo looks up CurrentLevel at the time of the call.
TEST(LevelThingsRecord, GetInfoCopiesTheCurrentRecordOrAnEmptyOne) {
  ResetSession();
  test::TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "L"}, {"name": "T", "components": [{"type": "LevelThings", "fields": {
      "LevelData": [{"Name": "a"}, {"Name": "b", "level": "/L", "useTime": true, "time": 12.5, "useObjective": true,
                     "Objective": "go", "HaveCutscene": true, "Cutscene": "/L", "CutsceneTime": 3, "PlayOnLast": true}]}}]}]})"));
  LevelThings* table = t.Get<LevelThings>("/T");
  SessionManager::CurrentLevel = 1;
  LevelThings::levels r = table->getInfo();
  EXPECT_EQ(r.Name, "b");
  EXPECT_EQ(r.level.get(), t.Find("/L"));
  EXPECT_TRUE(r.useTime && r.useObjective && r.HaveCutscene && r.PlayOnLast);
  EXPECT_FLOAT_EQ(r.time, 12.5f);
  EXPECT_EQ(r.Objective, "go");
  EXPECT_EQ(r.Cutscene.get(), t.Find("/L"));
  EXPECT_FLOAT_EQ(r.CutsceneTime, 3);
  r.Name = "changed";  // a copy
  EXPECT_EQ(table->LevelData[1].Name, "b");

  // Two records make 2 the first missing index; -1 covers the lower side.
  for (int missing : {-1, 2, 1000}) {
    SessionManager::CurrentLevel = missing;
    LevelThings::levels none = table->getInfo();
    EXPECT_FALSE(none.useTime || none.useObjective || none.HaveCutscene || none.level);
  }
  ResetSession();
}

}  // namespace
}  // namespace hb
