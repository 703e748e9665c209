// A box zone that, when the player walks in, asks the character controller
// for a camera state by name from then on. The request outlasts the zone: only
// a zone with an empty state name hands the camera back to its standard states.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class BoxCollider;

class TriggerChangeCameraState : public Component {
  HB_COMPONENT(TriggerChangeCameraState)
 public:
  bool smoothTransition = true;
  std::string cameraState;        // empty: back to the standard states
  std::string customCameraPoint;  // look point of a fixed-point state
  Color gizmoColor{0, 1, 0, 1};   // how the zone shows in the editor
  Ref<BoxCollider> comp;          // the zone's box, while the editor draws it

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hb
