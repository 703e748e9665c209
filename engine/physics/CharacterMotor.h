// A character's capsule, moved by Move(): it slides along walls, climbs
// steps up to `stepOffset`, refuses slopes steeper than `slopeLimit` and
// never passes through solid colliders. It is a collider of its own (always
// kinematic), so trigger zones see the character walk in and out.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace hb {

enum CollisionFlags : uint32_t {
  kCollidedNone = 0,
  kCollidedSides = 1u << 0,
  kCollidedAbove = 1u << 1,
  kCollidedBelow = 1u << 2,
};

class CharacterMotor : public Collider {
  HB_COMPONENT(CharacterMotor)
 public:
  Vector3 center{0.0f, 1.0f, 0.0f};  // feet at the object's origin by default
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees

  // Run-time state of the last move.
  bool isGrounded = false;
  uint32_t collisionFlags = kCollidedNone;
  Vector3 velocity{0.0f};  // of the last move, per second of scaled time

  // Moves the object by `displacement` (world units) at once; returns the
  // collision flags. Without physics, or while disabled, nothing moves.
  uint32_t Move(const Vector3& displacement);

  bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const override;
  ShapeKey Key(const Vector3& scale) const override;
};

}  // namespace hb
