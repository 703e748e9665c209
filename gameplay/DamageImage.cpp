/*
 * Turns a raised flag into one delayed call that deactivates the object.
 */
#include "gameplay/DamageImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void DamageImage::Start() { flag = true; }

void DamageImage::Update() {
  if (!flag) return;
  Invoke("MyFun", Timer);
  // Lowered at once, or every frame of the wait would schedule another call.
  flag = false;
}

void DamageImage::MyFun() { gameObject()->SetActive(false); }

HB_REGISTER(DamageImage) {
  t.Field("flag", &DamageImage::flag).Field("Timer", &DamageImage::Timer);
  t.Method("MyFun", &DamageImage::MyFun);
}

}  // namespace hb
