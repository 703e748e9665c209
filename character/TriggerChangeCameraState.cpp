#include "character/TriggerChangeCameraState.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

#include "engine/kit/character/ThirdPersonController.h"
#include "engine/physics/BoxCollider.h"

namespace hb {

void TriggerChangeCameraState::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  ThirdPersonController* controller = ThirdPersonController::Of(engine());
  if (!controller) return;
  controller->RequestCameraState(cameraState, customCameraPoint, smoothTransition);
}

HB_REGISTER(TriggerChangeCameraState) {
  t.Field("smoothTransition", &TriggerChangeCameraState::smoothTransition)
      .Field("cameraState", &TriggerChangeCameraState::cameraState)
      .Field("customCameraPoint", &TriggerChangeCameraState::customCameraPoint)
      .Field("gizmoColor", &TriggerChangeCameraState::gizmoColor)
      .Field("comp", &TriggerChangeCameraState::comp);
}

}  // namespace hb
