// Registration of the engine/kit module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/kit/KitModule.h"
#include "engine/kit/character/ButtonKey.h"
#include "engine/kit/character/CharacterCamera.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "engine/kit/character/TriggerAction.h"
#include "engine/kit/daily/DailyRewards.h"
#include "engine/kit/enemy/EnemyAI.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "engine/kit/minimap/Minimap.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/kit/minimap/MinimapPointer.h"
#include "engine/kit/tween/UIAnimator.h"
#include "engine/kit/tween/UIPositionTween.h"

namespace hb {

void InstallAdScreenService(Engine& engine);
void AddAdScreenSteps(Registry& r);
void InstallMobileAdsSdkService(Engine& engine);
void InstallPlacementAdsSdkService(Engine& engine);
void InstallNativeAlertService(Engine& engine);
void AddNativeAlertSteps(Registry& r);
void InstallAnalyticsBackendsService(Engine& engine);
void InstallWallClockService(Engine& engine);
void AddWallClockSteps(Registry& r);

void RegisterKit(Registry& r) {
  if (!r.Begin("Kit")) return;
  r.Type<ButtonKey>();
  r.Type<CharacterCamera>();
  r.Type<ThirdPersonController>();
  r.Type<TriggerAction>();
  r.Type<DailyRewards>();
  r.Type<EnemyAI>();
  r.Type<TouchJoystick>();
  r.Type<Minimap>();
  r.Type<MinimapMarker>();
  r.Type<MinimapPointer>();
  r.Type<UIAnimator>();
  r.Type<UIPositionTween>();
  r.Service(KitServiceOrder::kAdScreen, &InstallAdScreenService);
  AddAdScreenSteps(r);
  r.Service(KitServiceOrder::kMobileAds, &InstallMobileAdsSdkService);
  r.Service(KitServiceOrder::kPlacementAds, &InstallPlacementAdsSdkService);
  r.Service(KitServiceOrder::kNativeAlert, &InstallNativeAlertService);
  AddNativeAlertSteps(r);
  r.Service(KitServiceOrder::kAnalytics, &InstallAnalyticsBackendsService);
  r.Service(KitServiceOrder::kWallClock, &InstallWallClockService);
  AddWallClockSteps(r);
}

}  // namespace hb
