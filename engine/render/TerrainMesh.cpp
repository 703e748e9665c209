#include "engine/render/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"

namespace hb {

namespace {
// Keeps one infinite or not-a-number input from spreading into positions, normals and tile bounds.
float FiniteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

TerrainMesh TerrainMesh::Build(const TerrainData& d, std::span<const Color> layerColors) {
  const bool heights = d.hasHeightmap();
  const int res = heights ? d.heightmapResolution : 2;
  // Big heightmaps are drawn from every n-th sample; the last row and column always.
  const int step = std::max(1, (res - 1 + kMaxSamples - 2) / (kMaxSamples - 1));
  // Rounded up so the far edge gets a vertex. Resolution 1025 gives step 2 and 513 vertices a
  // side; resolution 514 also gives step 2, but 258 vertices.
  const int n = (res - 1 + step - 1) / step + 1;
  const float sx = FiniteOrZero(d.size.x), sz = FiniteOrZero(d.size.z);
  const float cells = static_cast<float>(res - 1);

  std::vector<int> sample(static_cast<size_t>(n));  // grid sample of each vertex column / row
  std::vector<float> xs(static_cast<size_t>(n)), zs(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The last stride may overshoot: at resolution 514, vertex 257 would be sample 514 and is
    // pulled back to 513, making the final cell narrower.
    sample[static_cast<size_t>(i)] = std::min(i * step, res - 1);
    const float f = static_cast<float>(sample[static_cast<size_t>(i)]) / cells;
    xs[static_cast<size_t>(i)] = f * sx;
    zs[static_cast<size_t>(i)] = f * sz;
  }
  auto height = [&](int i, int j) {
    i = std::clamp(i, 0, n - 1);
    j = std::clamp(j, 0, n - 1);
    return heights ? FiniteOrZero(d.GetHeight(sample[static_cast<size_t>(i)], sample[static_cast<size_t>(j)])) : 0.0f;
  };
  // The slope between the neighbours on either side (one side at the border).
  auto slope = [&](float h0, float h1, float a, float b) { return b - a > 0 ? (h1 - h0) / (b - a) : 0.0f; };

  const int layers = d.alphamapLayers();
  // All or nothing: a map with too few weights is ignored and the whole ground is grass, so the
  // lookups below need no bounds check.
  const bool splat = layers > 0 && d.alphamapWidth > 0 && d.alphamapHeight > 0 &&
                     d.alphamaps.size() >= static_cast<size_t>(d.alphamapWidth) *
                                               static_cast<size_t>(d.alphamapHeight) * static_cast<size_t>(layers);
  auto splatColor = [&](float fx, float fz) {
    if (!splat) return kGrass;
    // The far edge has fx = 1, which on a map 2 cells wide would be cell 2; the clamp puts it in
    // cell 1.
    const int ax = std::clamp(static_cast<int>(fx * static_cast<float>(d.alphamapWidth)), 0, d.alphamapWidth - 1);
    const int az = std::clamp(static_cast<int>(fz * static_cast<float>(d.alphamapHeight)), 0, d.alphamapHeight - 1);
    const size_t base = (static_cast<size_t>(az) * static_cast<size_t>(d.alphamapWidth) + static_cast<size_t>(ax)) *
                        static_cast<size_t>(layers);
    Vector3 mix(0);
    float total = 0;
    for (int l = 0; l < layers; ++l) {
      const float w = d.alphamaps[base + static_cast<size_t>(l)];
      // Skipping these keeps the total positive and the mix between the layer colours.
      if (!std::isfinite(w) || w <= 0) continue;
      const Color c = static_cast<size_t>(l) < layerColors.size() ? layerColors[static_cast<size_t>(l)] : kGrass;
      mix += Vector3(c) * w;
      total += w;
    }
    // Dividing by the total means weights need not add up to 1: 2 and 2 blend like 0.5 and 0.5.
    return total > 0 ? Color(mix / total, 1) : kGrass;
  };

  TerrainMesh out;
  out.samplesPerSide = n;
  out.mesh = std::make_shared<Mesh>();
  Mesh& m = *out.mesh;
  m.path = "terrain";
  const size_t count = static_cast<size_t>(n) * static_cast<size_t>(n);
  m.vertices.reserve(count);
  m.normals.reserve(count);
  m.uv.reserve(count);
  out.colors.reserve(count);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const float fx = static_cast<float>(sample[static_cast<size_t>(i)]) / cells;
      const float fz = static_cast<float>(sample[static_cast<size_t>(j)]) / cells;
      m.vertices.emplace_back(xs[static_cast<size_t>(i)], height(i, j), zs[static_cast<size_t>(j)]);
      // At a border one neighbour is the vertex itself, so the slope there is taken over a single
      // cell.
      const int il = std::max(i - 1, 0), ir = std::min(i + 1, n - 1), jl = std::max(j - 1, 0),
                jr = std::min(j + 1, n - 1);
      const float dx = slope(height(il, j), height(ir, j), xs[static_cast<size_t>(il)], xs[static_cast<size_t>(ir)]);
      const float dz = slope(height(i, jl), height(i, jr), zs[static_cast<size_t>(jl)], zs[static_cast<size_t>(jr)]);
      // A surface rising by dx and dz has the normal (-dx, 1, -dz); a slope of 1 along x gives
      // about (-0.71, 0.71, 0).
      m.normals.push_back(glm::normalize(Vector3(-dx, 1, -dz)));
      m.uv.emplace_back(fx, fz);
      out.colors.push_back(splatColor(fx, fz));
    }

  std::vector<uint32_t> tris;
  tris.reserve(static_cast<size_t>(n - 1) * static_cast<size_t>(n - 1) * 6);
  for (int tz = 0; tz < n - 1; tz += kTileCells)
    for (int tx = 0; tx < n - 1; tx += kTileCells) {
      // The bounds start inside out so that the first vertex sets both corners.
      Tile tile{static_cast<uint32_t>(tris.size()), 0, Vector3(1e30f), Vector3(-1e30f)};
      // Tiles at the far sides may be smaller: 33 cells make one tile of 32 and one of 1.
      for (int j = tz; j < std::min(n - 1, tz + kTileCells); ++j)
        for (int i = tx; i < std::min(n - 1, tx + kTileCells); ++i) {
          // With 3 vertices a side, the first cell has corners 0, 1, 3 and 4 and gives triangles
          // 0, 3, 1 and 1, 3, 4.
          const auto a = static_cast<uint32_t>(j * n + i), b = a + 1, c = a + static_cast<uint32_t>(n), e = c + 1;
          // Split along the collider's (x + 1, z)–(x, z + 1) diagonal; clockwise seen from above.
          for (uint32_t v : {a, c, b, b, c, e}) {
            tris.push_back(v);
            tile.min = glm::min(tile.min, m.vertices[v]);
            tile.max = glm::max(tile.max, m.vertices[v]);
          }
        }
      tile.indexCount = static_cast<uint32_t>(tris.size()) - tile.firstIndex;
      out.tiles.push_back(tile);
    }
  m.subMeshes.push_back(std::move(tris));
  return out;
}

std::vector<Color> TerrainMesh::LayerColors(const TerrainData& data, Assets& assets) {
  std::vector<Color> colors;
  colors.reserve(data.splatPrototypes.size());
  for (size_t i = 0; i < data.splatPrototypes.size(); ++i) {
    if (i < data.layerColors.size() && data.layerColors[i].a > 0) {
      colors.push_back(data.layerColors[i]);
      continue;
    }
    std::string error;
    auto tex = assets.Load<Texture>(Assets::Json(data.splatPrototypes[i]), error);
    colors.push_back(tex ? MeanColor(*tex) : kGrass);
  }
  return colors;
}

Color TerrainMesh::MeanColor(const Texture& t) {
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4)
    return {1, 1, 1, 1};
  const size_t pixels = static_cast<size_t>(t.width) * static_cast<size_t>(t.height);
  // Bounds the work on large pictures: 512 × 512 pixels are read at every 64th, 4096 in all, while
  // below 8192 pixels each one is read.
  const size_t step = std::max<size_t>(1, pixels / 4096);
  double sum[3] = {0, 0, 0};
  size_t n = 0;
  for (size_t i = 0; i < pixels; i += step, ++n)
    for (size_t c = 0; c < 3; ++c) sum[c] += t.rgba[i * 4 + c];
  // Averages over the pixels actually read and brings bytes into 0..1 in one division.
  const double scale = 255.0 * static_cast<double>(n);
  return {static_cast<float>(sum[0] / scale), static_cast<float>(sum[1] / scale), static_cast<float>(sum[2] / scale),
          1};
}

}  // namespace hb
