#include "engine/render/TerrainData.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void TerrainData::Reflect(TypeBuilder<TerrainData>& t) {
  t.Field("size", &TerrainData::size)
      .Field("heightmapResolution", &TerrainData::heightmapResolution)
      .Field("heights", &TerrainData::heights)
      .Field("splatPrototypes", &TerrainData::splatPrototypes)
      .Field("layerColors", &TerrainData::layerColors)
      .Field("alphamapWidth", &TerrainData::alphamapWidth)
      .Field("alphamapHeight", &TerrainData::alphamapHeight)
      .Field("alphamaps", &TerrainData::alphamaps);
}

bool TerrainData::hasHeightmap() const {
  if (heightmapResolution < 2) return false;
  size_t n = static_cast<size_t>(heightmapResolution);
  // Multiplied as size_t because the square of a large resolution would overflow int.
  return heights.size() == n * n;
}

float TerrainData::GetHeight(int x, int z) const {
  if (!hasHeightmap() || x < 0 || z < 0 || x >= heightmapResolution || z >= heightmapResolution) return 0.0f;
  // Row z comes first: at resolution 3, sample (1, 2) is element 7.
  float h = heights[static_cast<size_t>(z) * heightmapResolution + x];
  // As the collider has it: a sample outside 0..1 (or not a number) is clamped, and
  // a scale below zero (or not a number) flattens the terrain.
  const float scale = size.y > 0.0f ? size.y : 0.0f;
  return (h > 0.0f ? (h < 1.0f ? h : 1.0f) : 0.0f) * scale;
}

std::vector<float> TerrainData::GetAlphamaps(int x, int z) const {
  int layers = alphamapLayers();
  if (layers == 0 || x < 0 || z < 0 || x >= alphamapWidth || z >= alphamapHeight) return {};
  // With width 2 and two layers, cell (0, 1) starts at element 4 and takes elements 4 and 5.
  size_t first = (static_cast<size_t>(z) * static_cast<size_t>(alphamapWidth) + static_cast<size_t>(x)) * layers;
  if (first + layers > alphamaps.size()) return {};
  return {alphamaps.begin() + static_cast<std::ptrdiff_t>(first),
          alphamaps.begin() + static_cast<std::ptrdiff_t>(first + layers)};
}

}  // namespace hb
