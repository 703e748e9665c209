// Registration of the character module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "character/AnimatorStride.h"
#include "character/CameraFollow.h"
#include "character/DemoUI.h"
#include "character/FrameRateSetting.h"
#include "character/HoofbeatCadence.h"
#include "character/SimpleDoor.h"
#include "character/SimpleFirstPersonController.h"
#include "character/SimpleThirdPersonController.h"
#include "character/SmartFootstepSystem.h"
#include "character/SwimScript.h"
#include "character/TPCamera.h"
#include "character/TestScriptTemp.h"
#include "character/TriggerChangeCameraState.h"
#include "character/fps3.h"
#include "character/objectrotate.h"
#include "character/targetFrameRate.h"
#include "character/vResetPos.h"
#include "character/vehicleResetMenu.h"

namespace hb {

void AddCharacterTemplateLoaders();
void AddTPCameraListDataLoaders();

void RegisterCharacter(Registry& r) {
  if (!r.Begin("Character")) return;
  r.Type<AnimatorStride>();
  r.Type<CameraFollow>();
  r.Type<DemoUI>();
  r.Type<FrameRateSetting>();
  r.Type<HoofbeatCadence>();
  r.Type<SimpleDoor>();
  r.Type<SimpleFirstPersonController>();
  r.Type<SimpleThirdPersonController>();
  r.Type<SmartFootstepSystem>();
  r.Type<SwimScript>();
  r.Type<TPCamera>();
  r.Type<TestScriptTemp>();
  r.Type<TriggerChangeCameraState>();
  r.Type<fps3>();
  r.Type<objectrotate>();
  r.Type<targetFrameRate>();
  r.Type<vResetPos>();
  r.Type<vehicleResetMenu>();
  r.StaticField("SwimScript", "SwimFlag", SwimScript::SwimFlag);
  AddCharacterTemplateLoaders();
  AddTPCameraListDataLoaders();
}

}  // namespace hb
