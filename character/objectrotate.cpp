/*
 * Turns the object about its own position on each Update, by a step not scaled by delta time, so
 * the frame rate sets the pace.
 */
#include "character/objectrotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void objectrotate::OnEnable() { Time::SetTimeScale(1); }
void objectrotate::Start() { Time::SetTimeScale(1); }

void objectrotate::Update() {
  Transform* t = transform();
  t->RotateAround(t->position(), t->up(), speed);
}

HB_REGISTER(objectrotate) { t.Field("speed", &objectrotate::speed); }

}  // namespace hb
