// The ground's drawable geometry, built on the CPU from a terrain's data so
// that it lies on the physics collider: one vertex per height sample (every
// n-th on very large maps), each cell split along the collider's diagonal,
// smooth normals, and a colour per vertex mixed from the splat layers'
// colours by their weights. Triangles come tile by tile so that a renderer
// can skip the tiles out of view; a back end only uploads what this builds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/TerrainData.h"

namespace hb {

class Assets;
class Texture;

struct TerrainMesh {
  // A square of cells: its run of indices and its bounds, in the terrain's space.
  struct Tile {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vector3 min{0}, max{0};
  };

  // In the terrain's own space (its low corner at the origin): one sub-mesh
  // whose triangles run tile after tile, row after row.
  std::shared_ptr<Mesh> mesh;
  std::vector<Color> colors;  // one per vertex
  std::vector<Tile> tiles;
  int samplesPerSide = 0;  // vertices along each side

  static constexpr int kTileCells = 32;                    // cells along a tile's side
  static constexpr int kMaxSamples = 513;                  // vertices along a side, at most
  static inline const Color kGrass{0.4f, 0.55f, 0.3f, 1};  // where nothing says otherwise

  // `layerColors`: one per splat layer (a missing one counts as grass).
  static TerrainMesh Build(const TerrainData& data, std::span<const Color> layerColors);
  // The colour each splat layer's picture gives from afar (grass where a
  // picture does not load), or the data's own colour for the layer.
  static std::vector<Color> LayerColors(const TerrainData& data, Assets& assets);
  // The mean colour of a picture, sampled; white for an empty or short one.
  static Color MeanColor(const Texture& t);
};

}  // namespace hb
