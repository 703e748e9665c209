// Lets the game run as fast as the device allows: 300 frames a second as
// the target, on its first frame.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class targetFrameRate : public Component {
  HB_COMPONENT(targetFrameRate)
 public:
  void Start() override;
};

}  // namespace hb
