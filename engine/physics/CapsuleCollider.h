#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace hb {

// Upright along the object's Y axis; `height` includes both caps. The radius
// scales with the larger of the X and Z scale, the height with Y.
class CapsuleCollider : public Collider {
  HB_COMPONENT(CapsuleCollider)
 public:
  Vector3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;

  bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const override;
  ShapeKey Key(const Vector3& scale) const override;
};

}  // namespace hb
