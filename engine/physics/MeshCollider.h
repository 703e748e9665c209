#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace hb {

class Mesh;

// Static triangle geometry, both faces solid. Without `sharedMesh` it takes
// the mesh of the object's MeshRenderer. Ray hits report the triangle index
// within the whole mesh, counting the sub-meshes in order.
class MeshCollider : public Collider {
  HB_COMPONENT(MeshCollider)
 public:
  std::shared_ptr<Mesh> sharedMesh;

  bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const override;
  ShapeKey Key(const Vector3& scale) const override;

 private:
  const Mesh* mesh() const;
};

}  // namespace hb
