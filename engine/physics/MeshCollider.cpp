/*
 * Turns a mesh into the static triangle shape that the physics service builds for a collider. The
 * mesh is looked up again at each call, so a swap on the renderer shows in the key, and a changed
 * key makes the service ask for a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace hb {

HB_REGISTER(MeshCollider) {
  t.Base<Collider>();
  t.Field("sharedMesh", &MeshCollider::sharedMesh);
}

const Mesh* MeshCollider::mesh() const {
  if (sharedMesh) return sharedMesh.get();
  const MeshRenderer* renderer = gameObject()->GetComponent<MeshRenderer>();
  return renderer ? renderer->mesh.get() : nullptr;
}

bool MeshCollider::BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const {
  const Mesh* m = mesh();
  if (!m || m->vertices.empty()) return false;
  MeshShape out;
  out.vertices.reserve(m->vertices.size());
  for (const Vector3& v : m->vertices) out.vertices.push_back(v * scale);
  // Each range starts where the indices so far end: sub-meshes of 6 and 9 indices give {0, 6} and
  // {6, 9}.
  for (const std::vector<uint32_t>& sub : m->subMeshes) {
    SubMeshRange r{static_cast<uint32_t>(out.indices.size()), static_cast<uint32_t>(sub.size())};
    out.indices.insert(out.indices.end(), sub.begin(), sub.end());
    out.subMeshes.push_back(r);
  }
  shape = std::move(out);
  centre = Vector3(0.0f);
  return true;
}

ShapeKey MeshCollider::Key(const Vector3& scale) const {
  // The mesh's address, its counts and the scale decide equality; vertex positions take no part.
  const Mesh* m = mesh();
  float vertices = m ? static_cast<float>(m->vertices.size()) : 0;
  float subMeshes = m ? static_cast<float>(m->subMeshes.size()) : 0;
  return {{scale.x, scale.y, scale.z, vertices, subMeshes, 0, 0, 0}, m, 0};
}

}  // namespace hb
