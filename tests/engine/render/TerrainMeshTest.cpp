#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/render/TerrainMesh.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// The height of the drawn surface at (x, z) in the terrain's space, from the
// triangles of the tiles whose bounds hold the point; nullopt when none does.
std::optional<float> MeshHeight(const TerrainMesh& t, float x, float z) {
  const auto& v = t.mesh->vertices;
  const auto& idx = t.mesh->subMeshes.at(0);
  for (const TerrainMesh::Tile& tile : t.tiles) {
    if (x < tile.min.x - 1e-4f || x > tile.max.x + 1e-4f || z < tile.min.z - 1e-4f || z > tile.max.z + 1e-4f) continue;
    for (uint32_t k = tile.firstIndex; k < tile.firstIndex + tile.indexCount; k += 3) {
      const Vector3 &a = v[idx[k]], &b = v[idx[k + 1]], &c = v[idx[k + 2]];
      const float den = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      if (std::abs(den) < 1e-12f) continue;
      const float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / den;
      const float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / den;
      const float wc = 1 - wa - wb;
      if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
      return wa * a.y + wb * b.y + wc * c.y;
    }
  }
  return std::nullopt;
}

TEST(TerrainMesh, LiesOnTheColliderAtSamplesInsideCellsAndAlongTileEdges) {
  // 65 samples: 2 × 2 tiles of 32 cells. Heights wander, some past 0..1 (clamped by both).
  constexpr int kRes = 65;
  std::ostringstream heights;
  uint32_t seed = 12345;
  for (int i = 0; i < kRes * kRes; ++i) {
    seed = seed * 1664525u + 1013904223u;
    heights << (i ? "," : "") << (static_cast<float>(seed >> 8) / 16777216.0f * 1.4f - 0.2f);
  }
  test::TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Land", "transform": {"position": [-5, -1, 3]},
      "components": [{"type": "Terrain", "fields": {"terrainData": {"size": [48, 6, 80],
        "heightmapResolution": 65, "heights": [)" +
                     heights.str() + R"(]}}}, {"type": "TerrainCollider"}]}]})"));
  const Terrain& terrain = *t.Get<Terrain>("/Land");
  const TerrainMesh built = TerrainMesh::Build(terrain.terrainData, {});
  ASSERT_EQ(built.samplesPerSide, kRes);
  ASSERT_EQ(built.mesh->vertices.size(), static_cast<size_t>(kRes * kRes));
  ASSERT_EQ(built.tiles.size(), 4u);
  std::string error;
  ASSERT_TRUE(built.mesh->Validate(error)) << error;

  const Vector3 at = terrain.GetPosition();
  auto collider = [&](float x, float z) {
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(at + Vector3(x, 50, z), {0, -1, 0}, hit, 100)) << x << "," << z;
    return hit.point.y - at.y;
  };
  // A ray exactly along the outer edge may slip past the field: those go a hair inside.
  auto inside = [](float v, float size) { return std::clamp(v, 1e-3f, size - 1e-3f); };
  for (const Vector3& p : built.mesh->vertices) {
    const float x = inside(p.x, 48), z = inside(p.z, 80);
    const float drawn = x == p.x && z == p.z ? p.y : MeshHeight(built, x, z).value_or(-1);
    ASSERT_NEAR(drawn, collider(x, z), 2e-3f) << p.x << "," << p.z;
  }

  // Inside cells on both sides of the diagonal, and on the lines where tiles meet.
  const float cellX = 48.0f / 64, cellZ = 80.0f / 64;
  std::vector<Vector2> points;
  for (float f : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    points.emplace_back((10 + f) * cellX, (20 + 0.2f) * cellZ);
    points.emplace_back((10 + 0.2f) * cellX, (20 + f) * cellZ);
    points.emplace_back(32 * cellX, (5 + f) * cellZ);   // the edge between tiles along x
    points.emplace_back((40 + f) * cellX, 32 * cellZ);  // along z
    points.emplace_back((31 + f) * cellX, (32 - f) * cellZ);
  }
  points.emplace_back(32 * cellX, 32 * cellZ);  // where four tiles meet
  points.emplace_back(48 - 1e-3f, 80 - 1e-3f);  // by the far corner
  for (Vector2 p : points) {
    std::optional<float> h = MeshHeight(built, p.x, p.y);
    ASSERT_TRUE(h) << "no tile covers " << p.x << "," << p.y;
    EXPECT_NEAR(*h, collider(p.x, p.y), 2e-3f) << p.x << "," << p.y;
    EXPECT_NEAR(*h, terrain.SampleHeight(at + Vector3(p.x, 0, p.y)), 1e-3f) << p.x << "," << p.y;
  }
}

TEST(TerrainMesh, NormalsAreUnitAndFollowTheSlopeToTheBorder) {
  struct Case {
    const char* name;
    int res;
    std::vector<float> heights;  // empty: flat without a heightmap
    Vector3 normal;
  };
  // Rising 0.5 of 4 units over 10 along x: a slope of 0.2.
  std::vector<float> ramp;
  for (int z = 0; z < 3; ++z)
    for (float h : {0.0f, 0.25f, 0.5f}) ramp.push_back(h);
  const Case cases[] = {
      {"no heightmap", 0, {}, {0, 1, 0}},
      {"level heightmap", 3, std::vector<float>(9, 0.5f), {0, 1, 0}},
      {"ramp along x", 3, ramp, glm::normalize(Vector3(-0.2f, 1, 0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainData d;
    d.size = {10, 4, 10};
    d.heightmapResolution = c.res;
    d.heights = c.heights;
    const TerrainMesh built = TerrainMesh::Build(d, {});
    ASSERT_EQ(built.mesh->normals.size(), built.mesh->vertices.size());
    for (const Vector3& n : built.mesh->normals) {
      EXPECT_NEAR(glm::length(n), 1, 1e-5f);
      EXPECT_NEAR(glm::distance(n, c.normal), 0, 1e-5f) << n.x << "," << n.y << "," << n.z;
    }
  }
}

TEST(TerrainMesh, ColoursMixTheSplatLayersByTheirWeights) {
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), grass = TerrainMesh::kGrass;
  struct Case {
    const char* name;
    std::vector<float> alphamaps;  // 2 × 1 cells, 2 layers
    std::vector<Color> layerColors;
    Color left, right;  // vertices over the first and the second cell
  };
  const Case cases[] = {
      {"weights mix", {1, 0, 0.25f, 0.75f}, {red, blue}, red, Color(0.25f, 0, 0.75f, 1)},
      {"weights need not sum to one", {2, 2, 0, 3}, {red, blue}, Color(0.5f, 0, 0.5f, 1), blue},
      {"no weight, or a weight not above zero", {0, 0, -1, 0}, {red, blue}, grass, grass},
      {"a layer without a colour", {0, 1, 1, 0}, {red}, grass, red},
      {"a map too short for its size", {1, 0}, {red, blue}, grass, grass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainData d;
    d.size = {10, 1, 10};
    d.splatPrototypes = {"a.png", "b.png"};
    d.alphamapWidth = 2;
    d.alphamapHeight = 1;
    d.alphamaps = c.alphamaps;
    d.heightmapResolution = 3;  // vertices at x = 0, 5, 10: cells 0, 1, 1
    d.heights.assign(9, 0);
    const TerrainMesh built = TerrainMesh::Build(d, c.layerColors);
    ASSERT_EQ(built.colors.size(), 9u);
    for (int z = 0; z < 3; ++z)
      for (int x = 0; x < 3; ++x) {
        const Color want = x == 0 ? c.left : c.right;
        const Color got = built.colors[static_cast<size_t>(z * 3 + x)];
        EXPECT_NEAR(glm::distance(Vector4(got), Vector4(want)), 0, 1e-5f) << x << "," << z;
      }
  }

  // A layer's colour is its picture's mean; a picture that does not load is grass.
  test::TestEngine t;
  TerrainData d;
  d.splatPrototypes = {"textures/missing-picture.png"};
  EXPECT_EQ(TerrainMesh::LayerColors(d, t.engine().assets()), std::vector<Color>{grass});
  // The data's own colour for a layer (a season's ground) stands in for its
  // picture; one of alpha 0, or none, leaves the picture's.
  d.splatPrototypes = {"textures/missing-picture.png", "textures/missing-picture.png", "textures/missing-picture.png"};
  d.layerColors = {Color(0.9f, 0.9f, 1, 1), Color(0, 0, 0, 0)};
  EXPECT_EQ(TerrainMesh::LayerColors(d, t.engine().assets()),
            (std::vector<Color>{Color(0.9f, 0.9f, 1, 1), grass, grass}));
  Texture tex;
  tex.width = 2;
  tex.height = 1;
  tex.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  EXPECT_NEAR(glm::distance(Vector4(TerrainMesh::MeanColor(tex)), Vector4(0.5f, 0, 0.5f, 1)), 0, 1e-5f);
  tex.rgba.resize(4);  // says two pixels, holds one
  EXPECT_EQ(TerrainMesh::MeanColor(tex), Color(1, 1, 1, 1));
}

TEST(TerrainMesh, LargeHeightmapsAreThinnedButKeepTheirFarEdge) {
  TerrainData d;
  d.size = {999, 10, 999};
  d.heightmapResolution = 1000;  // not a power of two plus one: the last sample is off the stride
  d.heights.resize(1000 * 1000);
  for (int z = 0; z < 1000; ++z)
    for (int x = 0; x < 1000; ++x) d.heights[static_cast<size_t>(z) * 1000 + x] = static_cast<float>(x + z) / 2000;
  const TerrainMesh built = TerrainMesh::Build(d, {});
  const int n = built.samplesPerSide;
  EXPECT_LE(n, TerrainMesh::kMaxSamples);
  ASSERT_EQ(built.mesh->vertices.size(), static_cast<size_t>(n) * static_cast<size_t>(n));
  const Vector3 far = built.mesh->vertices.back();
  EXPECT_FLOAT_EQ(far.x, 999);
  EXPECT_FLOAT_EQ(far.z, 999);
  EXPECT_NEAR(far.y, d.GetHeight(999, 999), 1e-4f);
  for (const Vector3& p : built.mesh->vertices)  // one unit per sample: each vertex sits on its sample
    ASSERT_NEAR(p.y, d.GetHeight(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))), 1e-4f);
  size_t indices = 0;
  for (const TerrainMesh::Tile& tile : built.tiles) {
    EXPECT_EQ(tile.firstIndex, indices);  // tiles follow one another
    indices += tile.indexCount;
  }
  EXPECT_EQ(indices, static_cast<size_t>(n - 1) * static_cast<size_t>(n - 1) * 6);
}

}  // namespace
}  // namespace hb
