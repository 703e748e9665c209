// The red flash shown when the player is hit: it switches itself off
// `Timer` seconds after each hit.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class DamageImage : public Component {
  HB_COMPONENT(DamageImage)
 public:
  bool flag = false;  // a hide is due
  float Timer = 0.5f;

  void MyFun();

  void Start() override;
  void Update() override;
};

}  // namespace hb
