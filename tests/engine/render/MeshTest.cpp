/*
 * Checks mesh geometry at three levels: the built-in shapes, meshes read from JSON, and a
 * MeshRenderer whose mesh is filled in by a scene load. The shapes are validated before they are
 * measured, because the later checks look up vertices and normals through the triangle indices.
 * Rejected input is matched by a fragment of its error text, so rewording those messages breaks
 * these tests.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// One row of expected geometry; min and max are bounds in the mesh's own space, with no transform
// applied.
struct PrimitiveCase {
  const char* name;
  size_t vertices;
  size_t triangles;
  Vector3 min, max;
};

TEST(Mesh, PrimitivesHaveTheirSizeUnitNormalsAndFrontFacesOutwards) {
  // The counts pin the tessellation: the cube's 24 vertices are four for each of six faces, which
  // lets edges keep flat normals, and the plane's 121 and 200 fit 11 x 11 vertices with 10 x 10 x
  // 2 triangles.
  const PrimitiveCase cases[] = {
      {"cube", 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"quad", 4, 2, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
      {"plane", 121, 200, {-5, 0, -5}, {5, 0, 5}},
      {"sphere", 425, 720, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"cylinder", 100, 96, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"capsule", 450, 768, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Mesh::Primitive(c.name);
    ASSERT_TRUE(m);
    std::string err;
    ASSERT_TRUE(m->Validate(err)) << err;
    EXPECT_EQ(m->vertices.size(), c.vertices);
    EXPECT_EQ(m->triangleCount(), c.triangles);
    // Normals run parallel to vertices. A shorter array must stop the test here, as the loop below
    // reads normals with vertex indices.
    ASSERT_EQ(m->normals.size(), m->vertices.size());
    ASSERT_EQ(m->uv.size(), m->vertices.size());
    Vector3 lo, hi;
    m->Bounds(lo, hi);
    EXPECT_NEAR(glm::length(lo - c.min), 0, 1e-5);
    EXPECT_NEAR(glm::length(hi - c.max), 0, 1e-5);
    for (const Vector3& n : m->normals) ASSERT_NEAR(glm::length(n), 1, 1e-5);
    const auto& idx = m->subMeshes[0];
    Vector3 centre = (lo + hi) * 0.5f;
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vector3 &a = m->vertices[idx[i]], &b = m->vertices[idx[i + 1]], &d = m->vertices[idx[i + 2]];
      // The order of the corners sets the direction of this cross product, and its length is twice
      // the triangle's area, so zero length means a degenerate triangle.
      Vector3 face = glm::cross(b - a, d - a);
      ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
      // The sum needs no normalising, since just the sign of its dot product with the face is
      // tested.
      Vector3 n = m->normals[idx[i]] + m->normals[idx[i + 1]] + m->normals[idx[i + 2]];
      ASSERT_GT(glm::dot(face, n), 0) << "triangle " << i / 3 << " winds against its normals";
      // Closed shapes: faces point away from the middle.
      if (std::string(c.name) != "quad" && std::string(c.name) != "plane") {
        // For the flat shapes the centre lies in the plane of the faces, which would make this dot
        // product 0 and fail the test.
        ASSERT_GT(glm::dot(face, (a + b + d) / 3.0f - centre), 0) << "triangle " << i / 3 << " faces inwards";
      }
    }
  }
  EXPECT_FALSE(Mesh::Primitive("cone"));
}

TEST(Mesh, SphereNormalsPointFromTheCentre) {
  auto m = Mesh::Sphere();
  for (size_t i = 0; i < m->vertices.size(); ++i)
    ASSERT_NEAR(glm::length(m->normals[i] - glm::normalize(m->vertices[i])), 0, 1e-5);
}

TEST(Mesh, TriangleIndexFindsItsSubMesh) {
  Mesh m;
  // The indices are zeros and there are no vertices, because the lookup depends on index counts
  // alone. The sub-meshes end before triangles 4, 10 and 12.
  m.subMeshes = {std::vector<uint32_t>(12), std::vector<uint32_t>(18), std::vector<uint32_t>(6)};  // 4, 6, 2 triangles
  // Both sides of each boundary are probed. A triangle of -1 maps to sub-mesh 0, while 12, the
  // first one past the end, gives -1.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {3, 0}, {4, 1}, {9, 1}, {10, 2}, {11, 2}, {12, -1}};
  for (auto [triangle, sub] : cases) EXPECT_EQ(m.SubMeshOfTriangle(triangle), sub) << triangle;
}

TEST(Mesh, ReadsAMeshRecordAndComputesMissingNormals) {
  std::string err;
  auto m = Mesh::FromJson(nlohmann::ordered_json::parse(R"({
      "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0], [1, 1, 0]],
      "uvs": [[0, 0], [0, 1], [1, 0], [1, 1]],
      "submeshes": [[0, 1, 2], [2, 1, 3]]})"),
                          err);
  ASSERT_TRUE(m) << err;
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->GetIndexCount(1), 3u);
  // The first triangle has edges (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1); the
  // second gives the same direction, so shared corners average to it too.
  for (const Vector3& n : m->normals) EXPECT_NEAR(glm::length(n - Vector3(0, 0, -1)), 0, 1e-6);

  const std::pair<const char*, const char*> bad[] = {
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})", "past the 1 vertices"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0]})", "multiple of 3"},
      {R"({"vertices": [[0, 0, 0]]})", "either"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [], "submeshes": []})", "either"},
      {R"({"vertices": [[0, 0]], "triangles": []})", "expected 3 numbers"},
      {R"({"vertices": [[0, 0, 0]], "normals": [[0, 1, 0], [0, 1, 0]], "triangles": [0, 0, 0]})", "one per vertex"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [-1, 0, 0]})", "whole numbers"},
      {R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 0], "colour": 1})", "unknown mesh key"},
  };
  for (auto [doc, reason] : bad) {
    // Without this, a message left by the previous row could satisfy the search.
    err.clear();
    EXPECT_FALSE(Mesh::FromJson(nlohmann::ordered_json::parse(doc), err)) << doc;
    EXPECT_NE(err.find(reason), std::string::npos) << doc << " → " << err;
  }
}

TEST(Mesh, RendererTakesAPrimitiveByNameAndSharesIt) {
  test::TestEngine t;
  std::string err;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]},
                                     {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube"}}]}]})",
                     &err))
      << err;
  auto* a = t.Get<MeshRenderer>("/A");
  ASSERT_TRUE(a->mesh);
  EXPECT_EQ(a->mesh->triangleCount(), 12u);
  // This compares the handles, not the geometry: two equal copies of the cube would fail.
  EXPECT_EQ(a->mesh, t.Get<MeshRenderer>("/B")->mesh);

  test::TestEngine t2;
  // A misspelled primitive fails the whole load instead of leaving the renderer without a mesh.
  EXPECT_FALSE(t2.Load(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cub"}}]}]})", &err));
  EXPECT_NE(err.find("unknown primitive 'cub'"), std::string::npos) << err;
}

}  // namespace
}  // namespace hb
