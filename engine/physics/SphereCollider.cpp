/*
 * Builds the sphere shape for a collider from its radius, centre and object scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace hb {

HB_REGISTER(SphereCollider) {
  t.Base<Collider>();
  t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

bool SphereCollider::BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const {
  glm::vec3 s = glm::abs(scale);
  // Radius 0.5 under scale (1, -3, 2) gives 1.5; the centre uses the signed scale, so it mirrors.
  shape = SphereShape{std::abs(radius) * std::max({s.x, s.y, s.z})};
  centre = center * scale;
  return true;
}

ShapeKey SphereCollider::Key(const Vector3& scale) const {
  return {{radius, scale.x, scale.y, scale.z, 0, 0, 0, 0}};
}

}  // namespace hb
