// What a ray query of the physics server found.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/physics/ColliderHandle.h"

namespace hb {

struct RayHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // faces back along the ray
  float distance = 0.0f;   // from the ray's origin
  ColliderHandle collider;
  void* owner = nullptr;
  int triangleIndex = -1;  // within the whole mesh; -1 for shapes without mesh triangles
};

// Whether queries see trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace hb
