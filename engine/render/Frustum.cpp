/*
 * Takes the six view planes out of a combined matrix and tests spheres and boxes against them,
 * stopping at the first plane that has the whole shape outside.
 */
#include "engine/render/Frustum.h"

namespace hb {

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
    // Being inside means −w ≤ x ≤ w, so w + x and w − x must both be at least zero; each sum is a
    // plane.
    planes_[2 * i] = row3 + row;
    planes_[2 * i + 1] = row3 - row;
  }
}

bool Frustum::SphereVisible(const Vector3& c, float r) const {
  // The planes are not unit length, so the radius is scaled by the normal's length to match the
  // dot product.
  for (const glm::vec4& p : planes_)
    if (glm::dot(Vector3(p), c) + p.w < -r * glm::length(Vector3(p))) return false;
  return true;
}

bool Frustum::BoxVisible(const Vector3& lo, const Vector3& hi) const {
  for (const glm::vec4& p : planes_) {
    // The corner furthest along the plane's normal.
    const Vector3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (glm::dot(Vector3(p), far) + p.w < 0) return false;
  }
  return true;
}

}  // namespace hb
