// A ray hit as game code sees it.
#pragma once

#include "engine/core/Math.h"

namespace hb {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
  int triangleIndex = -1;  // within the whole mesh of a MeshCollider; -1 otherwise
};

}  // namespace hb
