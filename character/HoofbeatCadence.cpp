/*
 * Works as a timer: next_ holds the game time of the next due step.
 */
#include "character/HoofbeatCadence.h"

#include "engine/core/TypeBuilder.h"

#include "character/SmartFootstepSystem.h"
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace hb {

void HoofbeatCadence::OnEnable() { next_ = Time::time(); }

void HoofbeatCadence::Update() {
  if (Animator* a = gait.get(); a && std::fabs(a->GetFloat(gaitParameter)) < 0.1f) {
    next_ = Time::time();  // the first step comes as the walk starts
    return;
  }
  if (Time::time() < next_) return;
  // Counts from now, so a long frame delays later steps instead of bunching them. The floor of
  // 0.05 s allows at most 20 steps a second.
  next_ = Time::time() + (interval > 0.05f ? interval : 0.05f);
  if (SmartFootstepSystem* f = footsteps.get()) f->Footstep();
}

HB_REGISTER(HoofbeatCadence) {
  t.Field("footsteps", &HoofbeatCadence::footsteps)
      .Field("interval", &HoofbeatCadence::interval)
      .Field("gait", &HoofbeatCadence::gait)
      .Field("gaitParameter", &HoofbeatCadence::gaitParameter);
}

}  // namespace hb
