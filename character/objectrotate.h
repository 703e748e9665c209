// Spins a display object about its own up axis, `speed` degrees a frame,
// and makes sure time runs while it shows.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class objectrotate : public Component {
  HB_COMPONENT(objectrotate)
 public:
  float speed = 5;  // degrees per frame

  void OnEnable() override;
  void Start() override;
  void Update() override;
};

}  // namespace hb
