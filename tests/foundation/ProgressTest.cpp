#include "foundation/Progress.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/PlayerPrefz.h"
#include "foundation/SessionManager.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { SessionManager::CurrentLevel = 0; }
  void TearDown() override { SessionManager::CurrentLevel = 0; }

  int Lines(std::string_view text) {
    int n = 0;
    for (const Log::Line& l : t.log().lines())
      if (l.text.find(text) != std::string::npos) ++n;
    return n;
  }

  test::TestEngine t;
};

struct ReadCase {
  const char* text;  // stored as a text under PlayerCash; null: absent
  int expected;      // read with the default 7
  bool number;
};

TEST_F(ProgressTest, ATextWhereANumberBelongsReadsAsItsNumberOrTheDefault) {
  const ReadCase cases[] = {
      {nullptr, 7, true},
      {"5000", 5000, true},
      {"-20", -20, true},
      {"+3", 3, true},
      {"0", 0, true},
      {"2147483647", INT_MAX, true},
      {"-2147483648", INT_MIN, true},
      {"abc", 7, false},
      {"", 7, false},
      {" 5", 7, false},
      {"5$", 7, false},
      {"2147483648", 7, false},
      {"99999999999", 7, false},
      {"1.5", 7, false},
      {"-", 7, false},
  };
  for (const ReadCase& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.text) PlayerPrefs::SetString("PlayerCash", c.text);
    EXPECT_EQ(Progress::Read("PlayerCash", 7), c.expected) << (c.text ? c.text : "(absent)");
    if (c.text)
      EXPECT_EQ(
          Lines(std::string("PlayerCash holds the text \"") + c.text + "\"" + (c.number ? ";" : ", not a number")), 1)
          << c.text;
    // Reading changes nothing stored.
    EXPECT_EQ(PlayerPrefs::GetString("PlayerCash", "(none)"), c.text ? c.text : "(none)");
  }
  PlayerPrefs::SetInt("CTOTALCASH", 40);
  EXPECT_EQ(Progress::Read("CTOTALCASH"), 40);
}

TEST_F(ProgressTest, EachOddValueIsLoggedOnceARun) {
  PlayerPrefs::SetString("PlayerCash", "5000");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Progress::PlayerCash(), 5000);
    EXPECT_EQ(PlayerPrefz::GetUnlockedVehicle(2), 0);
  }
  PlayerPrefs::SetString("CUNLOCKEDVEHICLES2", "1");
  EXPECT_EQ(PlayerPrefz::GetUnlockedVehicle(2), 1);
  EXPECT_TRUE(Progress::OwnsBus(2));
  EXPECT_EQ(Lines("Progress: PlayerCash holds the text \"5000\"; read as 5000"), 1);
  EXPECT_EQ(Lines("Progress: CUNLOCKEDVEHICLES2 holds the text \"1\"; read as 1"), 1);
  PlayerPrefs::SetInt("PlayerCash", -5);
  Progress::PlayerCash();
  Progress::PlayerCash();
  EXPECT_EQ(Lines("Progress: PlayerCash is negative (-5)"), 1);
}

TEST_F(ProgressTest, AWriteOverATextStoresANumberAndNamesTheText) {
  PlayerPrefs::SetString("PlayerCash", "5000");
  EXPECT_EQ(Progress::Add("PlayerCash", 450), 5450);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash", -1), 5450);
  EXPECT_EQ(Lines("Progress: PlayerCash: the text \"5000\" is replaced by the number 5450"), 1);
  PlayerPrefs::SetString("OneTime", "yes");
  Progress::Write("OneTime", 1);
  EXPECT_EQ(Lines("Progress: OneTime: the text \"yes\" is replaced by the number 1"), 1);
  Progress::Write("OneTime", 1);
  EXPECT_EQ(Lines("is replaced by the number"), 2);  // an int written over an int says nothing
}

TEST_F(ProgressTest, TheChosenLevelIsALevelOrZero) {
  struct Case {
    int stored;  // INT_MIN: absent
    int expected;
  } cases[] = {{INT_MIN, 0}, {0, 0}, {5, 5}, {14, 14}, {15, 0}, {-1, 0}, {-1000, 0}, {INT_MAX, 0}};
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.stored != INT_MIN) PlayerPrefs::SetInt("Level_Num", c.stored);
    EXPECT_EQ(Progress::ChosenLevel(), c.expected) << c.stored;
  }
  EXPECT_EQ(Lines("Progress: Level_Num holds -1000, not a level (0 to 14); read as 0"), 1);
  PlayerPrefs::SetString("Level_Num", "6");
  EXPECT_EQ(Progress::ChosenLevel(), 6);
  Progress::ChooseLevel(3);
  EXPECT_EQ(PlayerPrefs::GetInt("Level_Num", -1), 3);
}

TEST_F(ProgressTest, AWinPaysTheLevelPlayedIntoBothRecordsAndUnlocksTheNext) {
  struct Case {
    int played;    // SessionManager::CurrentLevel
    int level;     // the level paid for
    int unlocked;  // CUNLOCKEDLEVELS after, from 0
  } cases[] = {{5, 5, 6}, {0, 0, 1}, {14, 14, 15}, {15, 14, 15}, {-3, 0, 1}, {INT_MAX, 14, 15}};
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("PlayerCash", 100);
    PlayerPrefs::SetInt("CTOTALCASH", 10);
    PlayerPrefs::SetInt("Level_Num", -1000);  // not what a win goes by
    SessionManager::CurrentLevel = c.played;
    const Progress::Win w = Progress::PayWin(true);
    const int reward = 50 * c.level + 200;
    EXPECT_EQ(w.level, c.level) << c.played;
    EXPECT_EQ(w.reward, reward) << c.played;
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 100 + reward) << c.played;
    EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 10 + reward) << c.played;
    EXPECT_EQ(w.playerCash, 100 + reward);
    EXPECT_EQ(w.totalCash, 10 + reward);
    EXPECT_EQ(PlayerPrefs::GetInt("CUNLOCKEDLEVELS"), c.unlocked) << c.played;
  }
  EXPECT_TRUE(t.log().Contains("Progress: the level played is 15, outside the levels 0 to 14; counted as level 14"));

  // The level controller's win pays the total-cash record only.
  PlayerPrefs::DeleteAll();
  SessionManager::CurrentLevel = 2;
  const Progress::Win w = Progress::PayWin(false);
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 300);
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCash"));
  EXPECT_EQ(w.playerCash, 0);
}

TEST_F(ProgressTest, APurchaseSpendsOnceAndOnlyWhatTheBalanceCovers) {
  PlayerPrefs::SetInt("CTOTALCASH", 3000);
  EXPECT_TRUE(Progress::BuyBus(2, 1200));
  EXPECT_FALSE(Progress::BuyBus(2, 1200));  // owned already
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 1800);
  EXPECT_EQ(PlayerPrefs::GetInt("CUNLOCKEDVEHICLES2"), 1);
  EXPECT_FALSE(Progress::BuyBus(3, 1801));  // too little
  EXPECT_FALSE(Progress::BuyBus(3, -5));    // a negative price would pay the buyer
  EXPECT_FALSE(PlayerPrefs::HasKey("CUNLOCKEDVEHICLES3"));
  EXPECT_TRUE(Progress::BuyBus(3, 1800));
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 0);

  PlayerPrefs::SetString("PlayerCash", "700");
  EXPECT_TRUE(Progress::BuyHorse(1, 700));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash", -1), 0);
  EXPECT_EQ(Progress::HorseValue(1), 1);
  EXPECT_FALSE(Progress::BuyHorse(1, 0));
  PlayerPrefs::SetInt("UnlockPlayer2", 2);  // neither owned nor locked: not for sale
  EXPECT_FALSE(Progress::BuyHorse(2, 0));
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockPlayer2"), 2);
}

TEST_F(ProgressTest, TheDailyPrizeIsCreditedOnTheBalanceAsRead) {
  PlayerPrefs::SetString("PlayerCash", "5000");
  PlayerPrefs::SetInt("MyReward", 50);
  EXPECT_EQ(Progress::CreditDailyPrize(), 5050);
  EXPECT_EQ(Progress::CreditDailyPrize(), 5100);  // the prize is left, as the menu leaves it
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 5100);
  EXPECT_EQ(PlayerPrefs::GetInt("MyReward"), 50);
  PlayerPrefs::SetInt("PlayerCash", INT_MAX - 10);
  EXPECT_EQ(Progress::CreditDailyPrize(), INT_MAX);
}

}  // namespace
}  // namespace hb
