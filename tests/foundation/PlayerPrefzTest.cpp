/*
 * Checks the saved game values: defaults of a new install, level unlocking, cash that saturates,
 * and the keys under which values are stored. Most tests go through PlayerPrefz on one side and
 * read or write PlayerPrefs by literal key on the other, so a renamed key fails here instead of
 * silently losing players' progress. The cash arithmetic is also tested directly, without a store.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/CashMath.h"
#include "foundation/Constants.h"
#include "foundation/PlayerPrefz.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// A fresh engine has an empty in-memory store: a fresh install.
class PlayerPrefzTest : public ::testing::Test {
 protected:
  test::TestEngine t;
};

TEST_F(PlayerPrefzTest, FreshInstallReadsEveryDefault) {
  EXPECT_EQ(PlayerPrefz::GetTotalUnlockedLevels(), 0);
  EXPECT_EQ(PlayerPrefz::GetTotalCash(), 0);
  EXPECT_EQ(PlayerPrefz::GetSelectedVehicle(), 0);
  EXPECT_EQ(PlayerPrefz::GetUnlockedVehicle(0), 0);
  EXPECT_EQ(PlayerPrefz::getRateUs(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::kKEYISMUSICMUTE), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::kKEYISSOUNDMUTE), 0);
  EXPECT_EQ(PlayerPrefs::GetString("UserName"), "");
  // Reading writes nothing.
  EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefz::kUnlockedLevels));
  EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefz::kTotalCash));
}

// One row: the stored count before the call, the level passed to SetUnlockNextLevel and the count
// expected afterwards.
struct UnlockCase {
  int stored;  // -1: key absent
  int completed;
  int expected;
};

// The expected count is the larger of the stored one and completed + 1, with completed + 1 held to
// 15. For stored 5 and completed 2 that is max(5, 3) = 5; for stored 3 and completed 20 it is
// max(3, 15) = 15.
TEST_F(PlayerPrefzTest, UnlockGrowsToTheLevelCountAndNeverShrinks) {
  const UnlockCase cases[] = {
      {-1, 0, 1},        // first level of a fresh install
      {14, 14, 15},      // last level reaches the cap
      {15, 3, 15},       // capped: nothing changes any more
      {15, 14, 15},
      {5, 2, 5},         // replaying an earlier level keeps progress
      {5, 5, 6},
      {3, 20, 15},       // a level number past the table still stops at the cap
      {-1, INT_MAX, 15}, // and does not wrap
      {-1, -7, 0},       // nonsense level: nothing unlocked
  };
  for (const UnlockCase& c : cases) {
    // Each row needs an empty store, or the count left by the row before would act as its stored
    // value.
    PlayerPrefs::DeleteAll();
    // With a negative `stored` the key stays absent, which is not the same start as a stored 0.
    if (c.stored >= 0) PlayerPrefs::SetInt("CUNLOCKEDLEVELS", c.stored);
    PlayerPrefz::SetUnlockNextLevel(c.completed);
    EXPECT_EQ(PlayerPrefs::GetInt("CUNLOCKEDLEVELS"), c.expected)
        << "stored " << c.stored << ", completed " << c.completed;
  }
}

// 300 - 500 leaves -200: the balance may go below zero and is stored that way.
TEST_F(PlayerPrefzTest, TotalCashAddsAndDeductsWithoutFloor) {
  PlayerPrefz::AddIntoTotalCash(300);
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 300);
  PlayerPrefz::deductTotalCash(500);
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), -200);
  EXPECT_EQ(PlayerPrefz::GetTotalCash(), -200);
}

// Starting 10 away from a limit and moving 900 would overflow an int, so the result has to stop at
// the limit and not wrap to the other sign.
TEST_F(PlayerPrefzTest, TotalCashSticksAtTheIntegerLimits) {
  PlayerPrefs::SetInt("CTOTALCASH", INT_MAX - 10);
  PlayerPrefz::AddIntoTotalCash(900);
  EXPECT_EQ(PlayerPrefz::GetTotalCash(), INT_MAX);

  PlayerPrefs::SetInt("CTOTALCASH", INT_MIN + 10);
  PlayerPrefz::deductTotalCash(900);
  EXPECT_EQ(PlayerPrefz::GetTotalCash(), INT_MIN);

  // Deducting a negative amount is an addition and saturates the same way.
  PlayerPrefs::SetInt("CTOTALCASH", INT_MAX);
  // INT_MIN has no positive counterpart in int, so a deduction written as adding the negated
  // amount would overflow here.
  PlayerPrefz::deductTotalCash(INT_MIN);
  EXPECT_EQ(PlayerPrefz::GetTotalCash(), INT_MAX);
}

// Level 3 gives 3 * 50 + 200 = 350. For the extreme levels the product alone exceeds an int, so
// the result stops at the limit on that side.
TEST(CashMath, LevelRewardIsFiftyPerLevelPlusTwoHundredAndSaturates) {
  EXPECT_EQ(cash::LevelReward(0), 200);
  EXPECT_EQ(cash::LevelReward(3), 350);
  EXPECT_EQ(cash::LevelReward(14), 900);
  EXPECT_EQ(cash::LevelReward(INT_MAX), INT_MAX);
  EXPECT_EQ(cash::LevelReward(INT_MIN), INT_MIN);
  EXPECT_EQ(cash::Add(INT_MAX, 1), INT_MAX);
  EXPECT_EQ(cash::Subtract(INT_MIN, 1), INT_MIN);
}

TEST_F(PlayerPrefzTest, CompositeKeysAppendTheDecimalIndex) {
  EXPECT_EQ(PlayerPrefz::Key("UnlockPlayer", 12), "UnlockPlayer12");
  EXPECT_EQ(PlayerPrefz::Key("ppVids", 0), "ppVids0");

  PlayerPrefs::SetInt("CUNLOCKEDVEHICLES3", 1);
  EXPECT_EQ(PlayerPrefz::GetUnlockedVehicle(3), 1);
  // Only index 3 was stored; index 30 begins with the same digit but is a different key and reads
  // as the default 0.
  EXPECT_EQ(PlayerPrefz::GetUnlockedVehicle(30), 0);

  PlayerPrefz::SetUnlockedVehicles(12);
  EXPECT_EQ(PlayerPrefs::GetInt("CUNLOCKEDVEHICLES12"), 1);
  // Rules out a key cut to its first digit and one padded with a zero.
  EXPECT_FALSE(PlayerPrefs::HasKey("CUNLOCKEDVEHICLES1"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CUNLOCKEDVEHICLES012"));
}

// Each value is read back twice, by literal key and through the getter, so a setter and getter
// that agree on a wrong key would still fail.
TEST_F(PlayerPrefzTest, SelectedVehicleAndRateUsRoundTrip) {
  PlayerPrefz::SetSelectedVehicle(4);
  EXPECT_EQ(PlayerPrefs::GetInt("CCURRENTVEHICLE"), 4);
  EXPECT_EQ(PlayerPrefz::GetSelectedVehicle(), 4);
  PlayerPrefz::setRateUs();
  EXPECT_EQ(PlayerPrefs::GetInt("CRATEUS"), 1);
  EXPECT_EQ(PlayerPrefz::getRateUs(), 1);
}

}  // namespace
}  // namespace hb
