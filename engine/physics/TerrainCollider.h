#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace hb {

// The heightfield of the Terrain on the same object; nothing without one.
class TerrainCollider : public Collider {
  HB_COMPONENT(TerrainCollider)
 public:
  bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const override;
  ShapeKey Key(const Vector3& scale) const override;
  bool followsRotation() const override { return false; }
};

}  // namespace hb
