// A water zone. It clears the player's swimming flag when it starts; nothing
// in the game sets the flag, so the zone leaves the character as it is.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class SwimScript : public Component {
  HB_COMPONENT(SwimScript)
 public:
  static bool SwimFlag;  // the player is swimming; read by the horse controls

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace hb
