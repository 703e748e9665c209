// A third-person walker for the demo scenes: "Vertical" drives the animator's
// "Walk" (the animation moves it), left Shift its "Run", and "Horizontal"
// turns it 2 degrees a frame.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Animator;
class Rigidbody;

class SimpleThirdPersonController : public Component {
  HB_COMPONENT(SimpleThirdPersonController)
 public:
  Ref<Animator> anim;
  Ref<Rigidbody> rigid;
  float Xinput = 0;
  float Yinput = 0;

  void Start() override;
  void Update() override;
};

}  // namespace hb
