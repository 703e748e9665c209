/*
 * Passes a game object's motion calls on to the physics world, using the handle of the collider in
 * collider_. World and collider are looked up afresh on each call, and when either is absent,
 * reads fall back to a default and forces are dropped. A velocity that no dynamic body can take
 * yet waits in pendingVelocity_. Enabling and disabling flip active_ and then report to the
 * physics service.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"

namespace hb {

HB_REGISTER(Rigidbody) {
  t.Field("mass", &Rigidbody::mass)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("freezeRotation", &Rigidbody::freezeRotation);
}

namespace {
PhysicsWorld* WorldOf(const Component& c) {
  auto* physics = c.engine().Get<PhysicsService>();
  return physics ? &physics->world() : nullptr;
}
}  // namespace

Collider* Rigidbody::bodyCollider() const {
  Collider* c = collider_.get();
  return c && c->handle() ? c : nullptr;
}

Vector3 Rigidbody::velocity() const {
  PhysicsWorld* world = WorldOf(*this);
  Collider* c = bodyCollider();
  // A disabled collider reads the parked velocity, just as a missing one does.
  if (!world || !c || !world->IsEnabled(c->handle())) return pendingVelocity_;
  return world->Velocity(c->handle());
}

void Rigidbody::SetVelocity(const Vector3& v) {
  PhysicsWorld* world = WorldOf(*this);
  Collider* c = bodyCollider();
  // A kinematic body falls through to the parked value, since its motion comes from moving its
  // object.
  if (world && c && world->Body(c->handle()).type == BodyType::Dynamic) {
    world->SetVelocity(c->handle(), v);
    return;
  }
  // Not simulated yet: the body starts with it.
  pendingVelocity_ = v;
  // Lets a parked zero be told apart from no velocity set.
  hasPendingVelocity_ = true;
}

Vector3 Rigidbody::angularVelocity() const {
  PhysicsWorld* world = WorldOf(*this);
  Collider* c = bodyCollider();
  return world && c ? world->AngularVelocity(c->handle()) : Vector3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3& v) {
  PhysicsWorld* world = WorldOf(*this);
  if (Collider* c = bodyCollider(); world && c) world->SetAngularVelocity(c->handle(), v);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  PhysicsWorld* world = WorldOf(*this);
  Collider* c = bodyCollider();
  if (!world || !c) return;
  switch (mode) {
    case ForceMode::Force: world->AddForce(c->handle(), force); break;
    // The world takes forces, so mass is multiplied in: acceleration 3 on mass 2 goes in as 6.
    case ForceMode::Acceleration: world->AddForce(c->handle(), force * mass); break;
    case ForceMode::Impulse: world->AddImpulse(c->handle(), force); break;
    case ForceMode::VelocityChange: world->SetVelocity(c->handle(), world->Velocity(c->handle()) + force); break;
  }
}

void Rigidbody::MovePosition(const Vector3& position) { transform()->SetPosition(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::OnEnable() {
  // Set before BodyChanged, so the service already finds the new state.
  active_ = true;
  if (auto* physics = engine().Get<PhysicsService>()) physics->BodyChanged(*gameObject());
}

void Rigidbody::OnDisable() {
  active_ = false;
  if (auto* physics = engine().Get<PhysicsService>()) physics->BodyChanged(*gameObject());
}

}  // namespace hb
