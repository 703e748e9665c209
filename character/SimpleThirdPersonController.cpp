/*
 * Passes input to the animator and turns the character by script, with both components looked up
 * once in Start and either allowed to be absent.
 */
#include "character/SimpleThirdPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace hb {

void SimpleThirdPersonController::Start() {
  anim = GetComponent<Animator>();
  rigid = GetComponent<Rigidbody>();
  // Leaves turning to Update; physics contacts cannot rotate the body.
  if (Rigidbody* r = rigid.get()) r->freezeRotation = true;
}

void SimpleThirdPersonController::Update() {
  // The animator sees last frame's input: it is read after.
  if (Animator* a = anim.get()) {
    // Walk carries the signed axis value stored a frame ago, while Run is read live, so a change
    // of both reaches the animator one frame apart.
    a->SetFloat("Walk", Yinput);
    a->SetBool("Run", Input::GetKey(KeyCode::LeftShift));
  }
  Xinput = Input::GetAxis("Horizontal");
  Yinput = Input::GetAxis("Vertical");
  transform()->Rotate(Vector3{0, Xinput * 2, 0});
}

HB_REGISTER(SimpleThirdPersonController) {
  t.Field("anim", &SimpleThirdPersonController::anim)
      .Field("rigid", &SimpleThirdPersonController::rigid)
      .Field("Xinput", &SimpleThirdPersonController::Xinput)
      .Field("Yinput", &SimpleThirdPersonController::Yinput);
}

}  // namespace hb
