// Level and bus progress and the total-cash record, by name as the game's
// components ask for them. Stateless: every call reads or writes the store
// at once, through Progress.
#pragma once

#include <string>
#include <string_view>

namespace hb {

class PlayerPrefz {
 public:
  PlayerPrefz() = delete;

  static constexpr const char* kUnlockedLevels = "CUNLOCKEDLEVELS";
  static constexpr const char* kUnlockedVehicles = "CUNLOCKEDVEHICLES";  // + bus index
  static constexpr const char* kCurrentVehicle = "CCURRENTVEHICLE";
  static constexpr const char* kTotalCash = "CTOTALCASH";
  static constexpr const char* kRateUs = "CRATEUS";

  // A composite key: the prefix and the index in decimal, nothing between.
  static std::string Key(std::string_view prefix, int index);

  static int GetTotalUnlockedLevels();
  // Unlocks the level after CurrentLVL. Progress only grows and stops at the
  // level count, so replaying an earlier level never takes levels away.
  static void SetUnlockNextLevel(int CurrentLVL);

  static int GetUnlockedVehicle(int VehicleNo);
  static void SetUnlockedVehicles(int VehicleNo);

  static int GetTotalCash();
  static void AddIntoTotalCash(int CashAmount);
  // No floor: the bus shop checks the balance before it spends.
  static void deductTotalCash(int CashAmount);

  static int GetSelectedVehicle();
  static void SetSelectedVehicle(int vehicleNo);

  static int getRateUs();
  static void setRateUs();
};

}  // namespace hb
