/*
 * Reads the input axes each frame, derives speed and step interval from them, asks for footsteps
 * and moves the transform directly. Start has to run first, because it saves the walking values
 * and the length of the ground ray that Update relies on.
 */
#include "character/SimpleFirstPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include "character/SmartFootstepSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace hb {

void SimpleFirstPersonController::Start() {
  rigid = GetComponent<Rigidbody>();
  // Keeps physics from tipping the body over on contact.
  if (Rigidbody* r = rigid.get()) r->freezeRotation = true;
  // The walking values are saved because Update overwrites movementSpeed and footstepRate while
  // moving. Changing those two later has no lasting effect; the saved copies count.
  normalizedmovementSpeed = movementSpeed;
  normalizedfootstepRate = footstepRate;
  const auto* capsule = GetComponent<CapsuleCollider>();
  // Half the capsule plus a margin: a height of 2 gives 1.25. The ray starts 0.1 above the
  // position, so it reaches 1.15 below it.
  groundCheckDistance = 0.25f + 0.5f * (capsule ? capsule->height : 0.0f);
}

bool SimpleFirstPersonController::Grounded() const {
  return Physics::Raycast(transform()->position() + Vector3{0, 0.1f, 0}, Vector3{0, -1, 0}, groundCheckDistance);
}

void SimpleFirstPersonController::Update() {
  Xinput = Input::GetAxis("Horizontal");
  Yinput = Input::GetAxis("Vertical");
  isGrounded = Grounded();
  if (Xinput != 0 || Yinput != 0) {
    if (Input::GetKey(KeyCode::LeftShift)) {
      // With speed 8, interval 0.5 and multiplier 2, running gives 16 and 0.25, so steps come
      // twice as often.
      movementSpeed = runMultiplier * normalizedmovementSpeed;
      footstepRate = normalizedfootstepRate / runMultiplier;
    } else {
      movementSpeed = normalizedmovementSpeed;
      footstepRate = normalizedfootstepRate;
    }
    // nextFootstep moves on only when a step is due on the ground, so landing after a longer time
    // in the air sounds a step in the first moving frame.
    if (isGrounded && Time::time() > nextFootstep) {
      nextFootstep = Time::time() + footstepRate;
      if (auto* steps = GetComponent<SmartFootstepSystem>()) steps->Footstep();
    }
  }
  Transform* t = transform();
  t->Translate(t->TransformDirection(Vector3{Xinput * movementSpeed * 0.5f, 0, Yinput * movementSpeed}));
}

HB_REGISTER(SimpleFirstPersonController) {
  t.Field("rigid", &SimpleFirstPersonController::rigid)
      .Field("Xinput", &SimpleFirstPersonController::Xinput)
      .Field("Yinput", &SimpleFirstPersonController::Yinput)
      .Field("movementSpeed", &SimpleFirstPersonController::movementSpeed)
      .Field("runMultiplier", &SimpleFirstPersonController::runMultiplier)
      .Field("footstepRate", &SimpleFirstPersonController::footstepRate)
      .Field("groundCheckDistance", &SimpleFirstPersonController::groundCheckDistance)
      .Field("normalizedmovementSpeed", &SimpleFirstPersonController::normalizedmovementSpeed)
      .Field("normalizedfootstepRate", &SimpleFirstPersonController::normalizedfootstepRate)
      .Field("nextFootstep", &SimpleFirstPersonController::nextFootstep)
      .Field("isGrounded", &SimpleFirstPersonController::isGrounded);
}

}  // namespace hb
