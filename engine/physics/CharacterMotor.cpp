/*
 * Moves a character by handing its capsule to the physics world's sweep and copying the result
 * back to the transform. Move first syncs the collider with the object, then sweeps, writes the
 * position, syncs again and records flags, ground state and velocity for callers to read.
 */
#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsService.h"

namespace hb {

HB_REGISTER(CharacterMotor) {
  t.Base<Collider>();
  t.Field("center", &CharacterMotor::center)
      .Field("radius", &CharacterMotor::radius)
      .Field("height", &CharacterMotor::height)
      .Field("stepOffset", &CharacterMotor::stepOffset)
      .Field("slopeLimit", &CharacterMotor::slopeLimit);
}

bool CharacterMotor::BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const {
  glm::vec3 s = glm::abs(scale);
  shape = CapsuleShape{std::abs(radius) * std::max(s.x, s.z), std::abs(height) * s.y};
  centre = center * scale;
  return true;
}

// The offset is part of the key, so changing center alone also changes it. All eight values are in
// use.
ShapeKey CharacterMotor::Key(const Vector3& scale) const {
  return {{radius, height, center.x, center.y, center.z, scale.x, scale.y, scale.z}};
}

uint32_t CharacterMotor::Move(const Vector3& displacement) {
  // Cleared before the early returns, so a refused move reports no contacts; isGrounded and
  // velocity then keep their earlier values.
  collisionFlags = kCollidedNone;
  auto* physics = engine().Get<PhysicsService>();
  if (!physics || !isActiveAndEnabled()) return collisionFlags;
  // Start from where the object is now, even if it was moved since the last step.
  physics->SyncNow(*this);
  if (!handle()) return collisionFlags;

  Vector3 before = transform()->position();
  CapsuleMove m = physics->world().MoveCapsule(handle(), displacement, stepOffset, slopeLimit);
  transform()->SetPosition(m.position);
  physics->SyncNow(*this);

  isGrounded = m.grounded;
  if (m.collidedSides) collisionFlags |= kCollidedSides;
  if (m.collidedAbove) collisionFlags |= kCollidedAbove;
  if (m.grounded) collisionFlags |= kCollidedBelow;
  const TimeState& time = engine().time();
  double dt = time.inFixedStep ? time.fixedDeltaTime : time.deltaTime;
  // Measures the distance really covered, not the one asked for: 0.05 units in a 0.02 s step gives
  // 2.5 per second. A zero step yields zero instead of dividing by it.
  velocity = dt > 0 ? (m.position - before) / static_cast<float>(dt) : Vector3(0.0f);
  return collisionFlags;
}

}  // namespace hb
