// The six planes of a camera's view, for skipping what it cannot see.
#pragma once

#include "engine/core/Math.h"

namespace hb {

class Frustum {
 public:
  Frustum() = default;
  // From a projection × view matrix (clip space −w..w on every axis).
  explicit Frustum(const glm::mat4& viewProj);

  bool SphereVisible(const Vector3& centre, float radius) const;
  bool BoxVisible(const Vector3& min, const Vector3& max) const;

 private:
  glm::vec4 planes_[6]{};  // inward normals, not normalised
};

}  // namespace hb
