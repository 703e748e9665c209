/*
 * A box collider held as a local centre and full edge lengths, to which its overrides apply the
 * object's scale.
 */
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace hb {

class BoxCollider : public Collider {
  HB_COMPONENT(BoxCollider)
 public:
  Vector3 center{0.0f};
  Vector3 size{1.0f};

  bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const override;
  ShapeKey Key(const Vector3& scale) const override;
};

}  // namespace hb
