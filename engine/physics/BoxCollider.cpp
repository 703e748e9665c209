/*
 * Turns the box's local size and offset into a world-sized shape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(BoxCollider) {
  t.Base<Collider>();
  t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

bool BoxCollider::BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const {
  // The absolute value keeps extents positive under mirrored scale: size 2 at scale -3 gives 3.
  shape = BoxShape{glm::abs(size * scale) * 0.5f};
  centre = center * scale;
  return true;
}

ShapeKey BoxCollider::Key(const Vector3& scale) const {
  return {{size.x, size.y, size.z, scale.x, scale.y, scale.z, 0, 0}};
}

}  // namespace hb
