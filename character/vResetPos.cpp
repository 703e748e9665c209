/*
 * Moves the object that owns the entering collider to the marker's world position; with no marker
 * set, nothing happens.
 */
#include "character/vResetPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace hb {

void vResetPos::OnTriggerEnter(Collider& other) {
  GameObject* to = startPos.get();
  if (!to) return;
  other.gameObject()->transform()->SetPosition(to->transform()->position());
}

HB_REGISTER(vResetPos) { t.Field("startPos", &vResetPos::startPos); }

}  // namespace hb
