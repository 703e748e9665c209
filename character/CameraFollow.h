// A chase camera: trails its target from behind at a set distance and
// height, easing toward the target's heading the shorter way round.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class CameraFollow : public Component {
  HB_COMPONENT(CameraFollow)
 public:
  Ref<GameObject> target;
  float distance = 15;
  float height = 5;
  float heightDamping = 3;    // per second
  float rotationDamping = 3;  // per second

  void LateUpdate() override;
};

}  // namespace hb
