// Registration of the frontend module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "frontend/BusSelection.h"
#include "frontend/ChangeBusMaterial.h"
#include "frontend/DailyRewardView.h"
#include "frontend/GameModesController.h"
#include "frontend/Jugar.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuController.h"
#include "frontend/PanelSwitch.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/RUMGController.h"
#include "frontend/RateUsPanelNew.h"
#include "frontend/SeasonChoice.h"
#include "frontend/SettingExitController.h"
#include "frontend/SharedContent.h"
#include "frontend/SoundController.h"
#include "frontend/SplashScreen.h"
#include "frontend/TotalCashText.h"
#include "frontend/TrackSelectionController.h"
#include "frontend/VehicalSelectionController.h"
#include "frontend/VehicleManager.h"
#include "frontend/scriptToClose.h"

namespace hb {

void RegisterFrontend(Registry& r) {
  if (!r.Begin("Frontend")) return;
  r.Type<BusSelection>();
  r.Type<ChangeBusMaterial>();
  r.Type<GameModesController>();
  r.Type<LevelSelection>();
  r.Type<MainMenuController>();
  r.Type<PanelSwitch>();
  r.Type<PrivacyPolicy>();
  r.Type<RUMGController>();
  r.Type<RateUsPanelNew>();
  r.Type<SeasonChoice>();
  r.Type<SettingExitController>();
  r.Type<SharedContent>();
  r.Type<SoundController>();
  r.Type<FScript::SplashScreen>();
  r.Type<DailyRewardView>();
  r.Type<TotalCashText>();
  r.Type<Jugar>();
  r.Type<scriptToClose>();
  r.Type<TrackSelectionController>();
  r.Type<VehicalSelectionController>();
  r.Type<VehicleManager>();
}

}  // namespace hb
