/*
 * Turns progress, cash and vehicle choice into integer preferences, with 0 as the fallback of each
 * getter. Cash changes read the balance, adjust it through the clamping sums of cash and write it
 * back, so a huge amount sticks at the int limit instead of wrapping.
 */
#include "foundation/PlayerPrefz.h"

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "foundation/CashMath.h"
#include "foundation/SessionManager.h"

namespace hb {

std::string PlayerPrefz::Key(std::string_view prefix, int index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

int PlayerPrefz::GetTotalUnlockedLevels() { return PlayerPrefs::GetInt(kUnlockedLevels, 0); }

// Stores max(stored, CurrentLVL + 1), capped at TotalLevels. With 4 stored, finishing level 4
// writes 5, while replaying level 1 gives 2 and writes nothing. The clamped sum keeps an extreme
// CurrentLVL from overflowing.
void PlayerPrefz::SetUnlockNextLevel(int CurrentLVL) {
  const int stored = GetTotalUnlockedLevels();
  if (stored >= SessionManager::TotalLevels) return;
  const int next = std::min(cash::Add(CurrentLVL, 1), SessionManager::TotalLevels);
  if (next > stored) PlayerPrefs::SetInt(kUnlockedLevels, next);
}

int PlayerPrefz::GetUnlockedVehicle(int VehicleNo) { return PlayerPrefs::GetInt(Key(kUnlockedVehicles, VehicleNo), 0); }
void PlayerPrefz::SetUnlockedVehicles(int VehicleNo) { PlayerPrefs::SetInt(Key(kUnlockedVehicles, VehicleNo), 1); }

int PlayerPrefz::GetTotalCash() { return PlayerPrefs::GetInt(kTotalCash, 0); }
void PlayerPrefz::AddIntoTotalCash(int CashAmount) {
  PlayerPrefs::SetInt(kTotalCash, cash::Add(GetTotalCash(), CashAmount));
}
void PlayerPrefz::deductTotalCash(int CashAmount) {
  PlayerPrefs::SetInt(kTotalCash, cash::Subtract(GetTotalCash(), CashAmount));
}

int PlayerPrefz::GetSelectedVehicle() { return PlayerPrefs::GetInt(kCurrentVehicle, 0); }
void PlayerPrefz::SetSelectedVehicle(int vehicleNo) { PlayerPrefs::SetInt(kCurrentVehicle, vehicleNo); }

int PlayerPrefz::getRateUs() { return PlayerPrefs::GetInt(kRateUs, 0); }
void PlayerPrefz::setRateUs() { PlayerPrefs::SetInt(kRateUs, 1); }

}  // namespace hb
