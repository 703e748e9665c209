// What a component is told when its object starts touching another.
#pragma once

#include "engine/core/Math.h"

namespace hb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // on the other collider, pointing toward this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;  // the other side
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other side's body, when it has one
  Vector3 relativeVelocity{0.0f};  // the other side's velocity relative to this one as they met
  ContactPoint contact;

  int contactCount() const { return 1; }
  const ContactPoint& GetContact(int) const { return contact; }
};

}  // namespace hb
