// Lets the game run as fast as the device allows: 300 frames a second as
// the target, on its first frame. The scene that asked takes the target with
// it when it goes, so the menus after a mission calm down again.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class targetFrameRate : public Component {
  HB_COMPONENT(targetFrameRate)
 public:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace hb
