/*
 * Turns the animator's parameters into a speed, scales it by the frame time and passes it to
 * Translate; with no animator it does nothing.
 */
#include "character/AnimatorStride.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void AnimatorStride::Update() {
  Animator* a = anim.get();
  if (!a) return;
  // "Walk" 0.5 with "Run" set and walkSpeed 2 gives 2.
  float speed = a->GetFloat("Walk") * walkSpeed * (a->GetBool("Run") ? 2.0f : 1.0f);
  Transform* t = transform();
  t->Translate(t->forward() * speed * Time::deltaTime());
}

HB_REGISTER(AnimatorStride) { t.Field("anim", &AnimatorStride::anim).Field("walkSpeed", &AnimatorStride::walkSpeed); }

}  // namespace hb
