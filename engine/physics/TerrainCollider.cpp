/*
 * Describes the sibling Terrain as a heightfield, and supplies the key that identifies that shape.
 * Both ignore the object's scale, as the terrain itself does.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Terrain.h"

namespace hb {

HB_REGISTER(TerrainCollider) { t.Base<Collider>(); }

bool TerrainCollider::BuildShape(const Vector3&, ShapeDesc& shape, Vector3& centre) const {
  const Terrain* terrain = gameObject()->GetComponent<Terrain>();
  if (!terrain) return false;
  const TerrainData& data = terrain->terrainData;
  HeightfieldShape field;
  if (data.hasHeightmap()) {
    field.samplesX = field.samplesZ = data.heightmapResolution;
    field.heights = data.heights;
  } else {
    // Without a heightmap the ground is a single flat cell, as two samples per side are the fewest
    // that span one.
    field.samplesX = field.samplesZ = 2;
    field.heights.assign(4, 0.0f);
  }
  field.size = {data.size.x, data.size.z};
  field.maxHeight = data.size.y;
  shape = std::move(field);
  centre = Vector3(0.0f);
  return true;
}

// Height values are not part of the key, only their count, so an edit in place shows up through
// the revision alone.
ShapeKey TerrainCollider::Key(const Vector3&) const {
  const Terrain* terrain = gameObject()->GetComponent<Terrain>();
  if (!terrain) return {};
  const TerrainData& d = terrain->terrainData;
  return {{d.size.x, d.size.y, d.size.z, static_cast<float>(d.heightmapResolution),
           static_cast<float>(d.heights.size()), 0, 0, 0},
          terrain,
          terrain->revision()};
}

}  // namespace hb
