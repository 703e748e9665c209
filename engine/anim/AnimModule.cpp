// Registration of the engine/anim module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace hb {

void AddAnimationSteps(Registry& r);

void RegisterAnim(Registry& r) {
  if (!r.Begin("Anim")) return;
  r.Type<Animation>();
  r.Type<Animator>();
  AddAnimationSteps(r);
}

}  // namespace hb
