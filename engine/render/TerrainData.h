// The shape and ground cover of a terrain. In a scene file:
//   "terrainData": { "size": [100, 20, 100], "heightmapResolution": 3,
//                    "heights": [0, 0.5, 1,  0, 0.5, 1,  0, 0.5, 1],
//                    "splatPrototypes": ["textures/grass.png", "textures/sand.png"],
//                    "alphamapWidth": 2, "alphamapHeight": 2,
//                    "alphamaps": [1, 0,  0, 1,  0.5, 0.5,  0, 1] }
// Heights run row after row along z (heights[z * resolution + x]), each in
// 0..1 of size.y; no heights means flat. The splat map has one weight per
// cell and texture layer: alphamaps[(z * alphamapWidth + x) * layers + layer].
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

struct TerrainData {
  Vector3 size{100.0f, 20.0f, 100.0f};  // x and z extent, y the height of a 1
  int heightmapResolution = 0;
  std::vector<float> heights;
  std::vector<std::string> splatPrototypes;  // texture of each layer
  // Per layer, the colour it shows in place of its picture's (a season's
  // ground); a layer past the end, or one of alpha 0, keeps its picture's.
  std::vector<Color> layerColors;
  int alphamapWidth = 0;
  int alphamapHeight = 0;
  std::vector<float> alphamaps;

  int alphamapLayers() const { return static_cast<int>(splatPrototypes.size()); }
  // True when the heights fill the grid (at least 2 × 2 samples).
  bool hasHeightmap() const;
  // Height in world units at grid sample (x, z), as the collider sees it; 0
  // outside the grid.
  float GetHeight(int x, int z) const;
  // Weights of every layer in splat cell (x, z); empty outside the map or
  // when the map does not hold that many weights.
  std::vector<float> GetAlphamaps(int x, int z) const;

  static void Reflect(TypeBuilder<TerrainData>& t);
};

}  // namespace hb
