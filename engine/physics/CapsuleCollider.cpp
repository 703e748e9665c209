/*
 * Builds a scaled upright capsule and the key of numbers that shape depends on.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace hb {

HB_REGISTER(CapsuleCollider) {
  t.Base<Collider>();
  t.Field("center", &CapsuleCollider::center).Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}

bool CapsuleCollider::BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const {
  glm::vec3 s = glm::abs(scale);
  // Radius 0.5 and height 2 at scale (2, 1, 3) give radius 1.5 and height 2.
  shape = CapsuleShape{std::abs(radius) * std::max(s.x, s.z), std::abs(height) * s.y};
  centre = center * scale;
  return true;
}

ShapeKey CapsuleCollider::Key(const Vector3& scale) const {
  return {{radius, height, scale.x, scale.y, scale.z, 0, 0, 0}};
}

}  // namespace hb
