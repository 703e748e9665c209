#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace hb {

// The radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
  HB_COMPONENT(SphereCollider)
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;

  bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const override;
  ShapeKey Key(const Vector3& scale) const override;
};

}  // namespace hb
