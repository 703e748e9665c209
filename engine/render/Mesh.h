// Triangle geometry: vertex positions with optional normals and texture
// coordinates, and one index list per sub-mesh (each sub-mesh is drawn with
// its own material). Front faces wind clockwise seen from the front, so for
// a front triangle (a, b, c) cross(b - a, c - a) points along its normal.
//
// Scene values: a primitive name ("cube", "sphere", "capsule", "cylinder",
// "plane", "quad"), a path under content/ of a mesh file, or the mesh itself:
//   { "vertices": [[x, y, z], ...], "normals": [[x, y, z], ...],   (optional)
//     "uvs": [[u, v], ...],                                        (optional)
//     "submeshes": [[i0, i1, i2, ...], ...] }   or "triangles": [i0, i1, i2, ...]
// Without normals, smooth ones are computed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace hb {

class Mesh : public Asset {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty or one per vertex
  std::vector<Vector2> uv;       // empty or one per vertex
  std::vector<std::vector<uint32_t>> subMeshes;
  // Skinned meshes: up to four joints per vertex and their weights (summing
  // to 1); both empty or one per vertex.
  std::vector<std::array<uint16_t, 4>> joints;
  std::vector<Vector4> weights;

  int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
  size_t GetIndexCount(int subMesh) const;
  size_t triangleCount() const;
  // The sub-mesh that holds triangle `triangle` of the whole mesh, counting
  // the sub-meshes' triangles in order; 0 for −1 (no triangle), −1 past the end.
  int SubMeshOfTriangle(int triangle) const;
  // The sub-mesh of each vertex into `out`; false when a vertex serves two
  // sub-meshes (or there are more than 255), so that no such list exists.
  bool VertexSubMeshes(std::vector<uint8_t>& out) const;
  // Area-weighted smooth normals.
  void RecalculateNormals();
  void Bounds(Vector3& min, Vector3& max) const;
  // Index ranges, sizes and finite numbers; false with a reason.
  bool Validate(std::string& error) const;

  // Primitives with the usual proportions: cube 1 on a side, sphere 1 across,
  // capsule and cylinder 2 tall and 1 across along Y, plane 10 × 10 facing up,
  // quad 1 × 1 facing −Z. Null for an unknown name.
  static std::shared_ptr<Mesh> Primitive(std::string_view name);
  static std::shared_ptr<Mesh> Cube();
  static std::shared_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Capsule(int segments = 24, int capRings = 8);
  static std::shared_ptr<Mesh> Cylinder(int segments = 24);
  static std::shared_ptr<Mesh> Plane(int cells = 10);
  static std::shared_ptr<Mesh> Quad();

  static std::shared_ptr<Mesh> FromJson(const nlohmann::ordered_json& doc, std::string& error);
  static std::shared_ptr<Mesh> LoadFile(const std::string& path, const std::string& contentDir, std::string& error);

  static constexpr size_t kMaxVertices = 1u << 20;
  static constexpr size_t kMaxIndices = 3u << 21;
};

}  // namespace hb
