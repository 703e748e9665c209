#include "foundation/PlayerPrefz.h"

#include "foundation/CashMath.h"
#include "foundation/Progress.h"

namespace hb {

std::string PlayerPrefz::Key(std::string_view prefix, int index) { return Progress::Key(prefix, index); }

int PlayerPrefz::GetTotalUnlockedLevels() { return Progress::UnlockedLevels(); }
void PlayerPrefz::SetUnlockNextLevel(int CurrentLVL) { Progress::UnlockAfter(CurrentLVL); }

int PlayerPrefz::GetUnlockedVehicle(int VehicleNo) { return Progress::Read(Key(kUnlockedVehicles, VehicleNo)); }
void PlayerPrefz::SetUnlockedVehicles(int VehicleNo) { Progress::GiveBus(VehicleNo); }

int PlayerPrefz::GetTotalCash() { return Progress::TotalCash(); }
void PlayerPrefz::AddIntoTotalCash(int CashAmount) { Progress::Add(kTotalCash, CashAmount); }
void PlayerPrefz::deductTotalCash(int CashAmount) {
  Progress::Write(kTotalCash, cash::Subtract(GetTotalCash(), CashAmount));
}

int PlayerPrefz::GetSelectedVehicle() { return Progress::Read(kCurrentVehicle); }
void PlayerPrefz::SetSelectedVehicle(int vehicleNo) { Progress::Write(kCurrentVehicle, vehicleNo); }

int PlayerPrefz::getRateUs() { return Progress::Read(kRateUs); }
void PlayerPrefz::setRateUs() { Progress::Write(kRateUs, 1); }

}  // namespace hb
