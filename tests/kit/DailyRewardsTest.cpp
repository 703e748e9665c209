#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/kit/daily/DailyRewards.h"
#include "engine/kit/daily/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

constexpr int64_t kDay = 24 * 60 * 60;
constexpr int64_t kStart = 1798761600;  // a fixed morning, so runs agree

// The component sits on the same object it uses as its window, so a claim also deactivates the
// component itself. There are three prizes and three marks but just two labels.
const std::string kScene = R"({"objects": [
  {"name": "Popup", "components": [{"type": "DailyRewards", "fields": {
      "prizes": [50, 100, 150], "window": "/Popup", "claimButton": "/Popup/Claim#Button",
      "statusText": "/Popup/Status#Text", "dayLabels": ["/Popup/D0#Text", "/Popup/D1#Text"],
      "dayClaimed": ["/Popup/M0", "/Popup/M1", "/Popup/M2"]}}],
   "children": [
     {"name": "Claim", "components": [{"type": "Button"}]},
     {"name": "Status", "components": [{"type": "Text"}]},
     {"name": "D0", "components": [{"type": "Text"}]}, {"name": "D1", "components": [{"type": "Text"}]},
     {"name": "M0", "active": false}, {"name": "M1", "active": false}, {"name": "M2", "active": false}]}
]})";

// One run of the game on a data directory: the popup open, the clock at `now`.
struct GameRun {
  TestEngine t;
  DailyRewards* daily = nullptr;
  int claimsHeard = 0;
  // The clock is set before the load because the popup works out its state from it. The listener
  // is added before the first frame, so no claim can go uncounted.
  GameRun(const std::string& dir, int64_t now) : t(test::TestConfig(dir)) {
    t.engine().Get<WallClock>()->Set(now);
    std::string err;
    EXPECT_TRUE(t.Load(kScene, &err)) << err;
    daily = t.Get<DailyRewards>("/Popup");
    daily->onClaim.AddListener([this] { ++claimsHeard; });
    t.Frame();
  }
  // Needed after a paid claim, which hides the popup; the frame lets it refresh its button and
  // text.
  void Open() {
    t.Find("/Popup")->SetActive(true);
    t.Frame();
  }
  void Move(int64_t seconds) {
    t.engine().Get<WallClock>()->Advance(seconds);
    t.Frame();
  }
  bool ready() { return t.Get<Button>("/Popup/Claim")->interactable; }
  std::string status() { return t.Get<Text>("/Popup/Status")->text; }
};

using test::TempDir;

TEST(DailyRewards, ClaimStoresThePrizeTellsOnceAndHidesTheWindow) {
  TempDir dir;
  GameRun r(dir.path, kStart);
  EXPECT_TRUE(r.ready());
  EXPECT_EQ(r.status(), "DAY 1: 50 CASH");
  EXPECT_EQ(r.t.Get<Text>("/Popup/D1")->text, "DAY 2\n100");
  r.daily->Claim();
  r.daily->Claim();  // a second press in the same frame
  EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 50);
  EXPECT_EQ(r.claimsHeard, 1);
  EXPECT_FALSE(r.t.Find("/Popup")->activeSelf());
  r.Open();
  EXPECT_FALSE(r.ready());
  EXPECT_EQ(r.status(), "NEXT PRIZE IN 24:00:00");
  EXPECT_TRUE(r.t.Find("/Popup/M0")->activeSelf());
  // 3661 seconds off 24 hours leave 82739, which is 22:58:59.
  r.Move(3600 + 61);
  EXPECT_EQ(r.status(), "NEXT PRIZE IN 22:58:59");
}

// The inner blocks end one engine before the next starts, so what carries over must have been
// stored in the directory.
TEST(DailyRewards, TheWaitSurvivesARestartAndAClockTurnedBack) {
  TempDir dir;
  {
    GameRun r(dir.path, kStart);
    r.daily->Claim();
  }
  {
    GameRun r(dir.path, kStart + 3 * 3600);  // later the same day, after a restart
    EXPECT_FALSE(r.ready());
    r.daily->Claim();
    EXPECT_EQ(r.claimsHeard, 0);
    // Turned back a week: still nothing, and the wait only grows.
    r.t.engine().Get<WallClock>()->Set(kStart - 7 * kDay);
    r.daily->Refresh();
    EXPECT_FALSE(r.ready());
    r.daily->Claim();
    EXPECT_EQ(r.claimsHeard, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 50);
  }
  {
    // Exactly one day after the claim is already enough. MyReward holds the latest prize and not a
    // sum, so it reads 100 here and not 150.
    GameRun r(dir.path, kStart + kDay);  // the next day
    EXPECT_TRUE(r.ready());
    r.daily->Claim();
    EXPECT_EQ(r.claimsHeard, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 100);
    // A clock set forward to claim early, then back: the early claim sets the wait.
    r.t.engine().Get<WallClock>()->Set(kStart + 10 * kDay);
    // Nine days without a claim do not restart the table: the third prize, 150, comes next.
    r.Open();
    r.daily->Claim();
    EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 150);
    r.t.engine().Get<WallClock>()->Set(kStart + 2 * kDay);
    r.Open();
    r.daily->Claim();
    EXPECT_EQ(r.claimsHeard, 2);
  }
}

TEST(DailyRewards, TheTableStartsAgainAfterItsLastDay) {
  TempDir dir;
  GameRun r(dir.path, kStart);
  // Four claims a day apart pay 50, 100, 150 and 50 again.
  for (int day = 0; day < 4; ++day) {
    r.Open();
    r.daily->Claim();
    r.Move(kDay);
  }
  EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 50);  // the 4th claim is day 1 again
  EXPECT_EQ(r.claimsHeard, 4);
  r.Open();
  // The new round clears the old marks, so day 1 alone is shown as claimed.
  EXPECT_TRUE(r.t.Find("/Popup/M0")->activeSelf());
  EXPECT_FALSE(r.t.Find("/Popup/M1")->activeSelf());
}

// The claim time is not a number and day 99 lies outside the three prizes. The player is not
// locked out: the state is reported and the claim pays day 1.
TEST(DailyRewards, UnreadableStoredStateIsReportedAndPaysTheFirstDay) {
  TempDir dir;
  {
    TestEngine t(test::TestConfig(dir.path));
    PlayerPrefs::SetString("DailyRewardLastClaim", "yesterday");
    PlayerPrefs::SetInt("DailyRewardDay", 99);
  }
  GameRun r(dir.path, kStart);
  EXPECT_TRUE(r.t.log().Contains("DailyRewards: DailyRewardLastClaim holds no claim time"));
  EXPECT_TRUE(r.ready());
  r.daily->Claim();
  EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 50);
}

}  // namespace
}  // namespace hb
