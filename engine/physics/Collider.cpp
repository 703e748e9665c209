/*
 * Passes the component's enable, disable and destroy events on to the physics service, which
 * manages the collider's private state. The service is looked up on each event, and without one
 * the event does nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"

namespace hb {

HB_REGISTER(Collider) { t.Field("isTrigger", &Collider::isTrigger); }

Rigidbody* Collider::attachedRigidbody() const { return body_.get(); }

void Collider::OnEnable() {
  if (auto* physics = engine().Get<PhysicsService>()) physics->Enable(*this);
}

void Collider::OnDisable() {
  if (auto* physics = engine().Get<PhysicsService>()) physics->Disable(*this);
}

void Collider::OnDestroy() {
  if (auto* physics = engine().Get<PhysicsService>()) physics->Destroyed(*this);
}

}  // namespace hb
