// A first-person walker for the demo scenes: the "Horizontal" and "Vertical"
// axes move it in its own frame (sideways at half speed), left Shift runs,
// and while it is on the ground it asks its footstep system for a step at
// the walking or running interval. Movement is per frame, not per second.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Rigidbody;

class SimpleFirstPersonController : public Component {
  HB_COMPONENT(SimpleFirstPersonController)
 public:
  Ref<Rigidbody> rigid;
  float Xinput = 0;
  float Yinput = 0;
  float movementSpeed = 8;
  float runMultiplier = 2;
  float footstepRate = 0.5f;  // seconds between steps
  float groundCheckDistance = 0;
  float normalizedmovementSpeed = 0;
  float normalizedfootstepRate = 0;
  float nextFootstep = 0;  // game time of the next allowed step
  bool isGrounded = false;

  bool Grounded() const;

  void Start() override;
  void Update() override;
};

}  // namespace hb
