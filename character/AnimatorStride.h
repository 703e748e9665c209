// Walks a character forward by its animator's "Walk" float (twice as fast
// while "Run" is set): the forward motion a walking animation would carry,
// for characters whose clips do not move them.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Animator;

class AnimatorStride : public Component {
  HB_COMPONENT(AnimatorStride)
 public:
  Ref<Animator> anim;
  float walkSpeed = 2;  // units per second at "Walk" 1

  void Update() override;
};

}  // namespace hb
