// The one reader and writer of the player's stored progress: both cash
// records, the unlocked levels, the level choice, owned horses and buses, the
// offer counters and the daily prize. The facades the game calls
// (PlayerPrefz, CashAccount, cashBundlesManager) all come through here.
//
// Every progress key holds an int. One rule for a value of the wrong kind,
// whoever reads it: a text that is a plain decimal number ("5000", "-20")
// reads as that number, any other text as the key's default, and the first
// such reading of a key in a run logs one line. A write stores an int in its
// place, computed from that same reading, and says in the log what text it
// replaced.
//
// Changes that belong together reach the store in one transaction: a win's
// unlock and payments, a purchase's ownership and price, a daily prize and
// its credit. A killed process leaves all of such a change or none of it.
#pragma once

#include <string>
#include <string_view>

#include "engine/prefs/PlayerPrefs.h"

namespace hb {

class Progress {
 public:
  Progress() = delete;

  static constexpr const char* kPlayerCash = "PlayerCash";
  static constexpr const char* kTotalCash = "CTOTALCASH";
  static constexpr const char* kUnlockedLevels = "CUNLOCKEDLEVELS";
  static constexpr const char* kUnlockedVehicles = "CUNLOCKEDVEHICLES";  // + bus index
  static constexpr const char* kCurrentVehicle = "CCURRENTVEHICLE";
  static constexpr const char* kRateUs = "CRATEUS";
  static constexpr const char* kLevelNum = "Level_Num";
  static constexpr const char* kMyReward = "MyReward";
  static constexpr const char* kSelectedPlayer = "SelectedPlayer";
  static constexpr const char* kUnlockPlayer = "UnlockPlayer";  // + horse index
  static constexpr const char* kOneTime = "OneTime";
  static constexpr const char* kAniVideo = "AniVideo";  // + offer number

  // Holds every change made in its scope to one store transaction.
  using Transaction = PlayerPrefs::Batch;

  // A composite key: the prefix and the index in decimal, nothing between.
  static std::string Key(std::string_view prefix, int index);

  // Any progress key, by the rule above.
  static int Read(std::string_view key, int def = 0);
  static bool Has(std::string_view key);
  static void Write(std::string_view key, int value);
  // Adds `amount` (negative subtracts), sticking at the 32-bit limits;
  // returns the new value.
  static int Add(std::string_view key, int amount);
  // Takes `price` from the record under `key` when it covers it; false, and
  // nothing changes, for a negative price or a balance short of it.
  static bool Spend(std::string_view key, int price);

  static int PlayerCash() { return Read(kPlayerCash); }
  static int TotalCash() { return Read(kTotalCash); }
  // A key that may serve as the cash account's key: one of the two records.
  static bool IsCashRecord(std::string_view key);

  static int UnlockedLevels() { return Read(kUnlockedLevels); }
  // Unlocks the level after `level`. Progress only grows and stops at the
  // level count, so replaying an earlier level never takes levels away.
  static void UnlockAfter(int level);
  // The level the level selection chose (`Level_Num`); a stored value that
  // is no level (below 0, or past the last) reads as 0, logged once.
  static int ChosenLevel();
  static void ChooseLevel(int level);
  // The level actually being played (the session's current level), within
  // the level table.
  static int PlayedLevel();

  struct Win {
    int level = 0;       // the level played
    int reward = 0;      // what it paid into each record
    int playerCash = 0;  // the records afterwards
    int totalCash = 0;
  };
  // A won level: the next level unlocked and the level's reward paid into
  // the total-cash record and, with `payPlayerCash`, the player's cash, all
  // in one transaction. The level is the one played.
  static Win PayWin(bool payPlayerCash);

  static bool OwnsBus(int bus) { return Read(Key(kUnlockedVehicles, bus)) == 1; }
  static void GiveBus(int bus) { Write(Key(kUnlockedVehicles, bus), 1); }
  // Buys a bus with the total-cash record: ownership and price in one
  // transaction. False, nothing changed, for a bus already owned, a negative
  // price or too little cash.
  static bool BuyBus(int bus, int price);

  // A horse's ownership value as stored: 1 owned, 0 locked.
  static int HorseValue(int horse) { return Read(Key(kUnlockPlayer, horse)); }
  static void GiveHorse(int horse) { Write(Key(kUnlockPlayer, horse), 1); }
  // Buys a horse with the player's cash, as BuyBus does.
  static bool BuyHorse(int horse, int price);

  // Credits the daily prize last claimed (`MyReward`) to the player's cash;
  // returns the new balance.
  static int CreditDailyPrize();
};

}  // namespace hb
