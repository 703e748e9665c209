// A terrain: its data, placed with its low corner at the object's position
// (rotation and scale do not apply). The renderer draws it; footsteps read
// its splat map; a TerrainCollider on the same object makes it solid.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/TerrainData.h"

namespace hb {

class Terrain : public Component {
  HB_COMPONENT(Terrain)
 public:
  TerrainData terrainData;

  // The first enabled terrain of the running scene, or null.
  static Terrain* activeTerrain();

  Vector3 GetPosition() const;
  // Height of the surface at the world point's x and z, relative to the
  // terrain's position, between the grid samples as the collider sees it.
  float SampleHeight(const Vector3& worldPosition) const;
  // After changing terrainData from code, so the collider rebuilds.
  void MarkChanged() { ++revision_; }
  uint64_t revision() const { return revision_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  uint64_t revision_ = 1;
};

}  // namespace hb
