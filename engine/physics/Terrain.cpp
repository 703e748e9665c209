#include "engine/physics/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunningEngine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/PhysicsService.h"

namespace hb {

HB_REGISTER(Terrain) { t.Field("terrainData", &Terrain::terrainData); }

Terrain* Terrain::activeTerrain() {
  PhysicsService* physics = RunningService<PhysicsService>();
  return physics ? physics->activeTerrain() : nullptr;
}

Vector3 Terrain::GetPosition() const { return transform()->position(); }

float Terrain::SampleHeight(const Vector3& worldPosition) const {
  const TerrainData& d = terrainData;
  if (!d.hasHeightmap() || !(d.size.x > 0) || !(d.size.z > 0)) return 0.0f;
  Vector3 local = worldPosition - GetPosition();
  float cells = static_cast<float>(d.heightmapResolution - 1);
  float gx = std::clamp(local.x / d.size.x, 0.0f, 1.0f) * cells;
  float gz = std::clamp(local.z / d.size.z, 0.0f, 1.0f) * cells;
  // Clamping lets NaN through, and converting that to int would be undefined.
  if (!std::isfinite(gx) || !std::isfinite(gz)) return 0.0f;
  // On the far edge gx equals the last sample index; with 5 samples, 4 becomes cell 3 with fx 1,
  // so x + 1 stays in the grid.
  int x = std::min(static_cast<int>(gx), d.heightmapResolution - 2);
  int z = std::min(static_cast<int>(gz), d.heightmapResolution - 2);
  float fx = gx - static_cast<float>(x);
  float fz = gz - static_cast<float>(z);
  // Each cell is split along its (x + 1, z)–(x, z + 1) diagonal, like the collider.
  float h00 = d.GetHeight(x, z), h10 = d.GetHeight(x + 1, z);
  float h01 = d.GetHeight(x, z + 1), h11 = d.GetHeight(x + 1, z + 1);
  // With h00 0, h10 2 and h01 4, fx 0.25 and fz 0.5 give 0 + 0.5 + 2 = 2.5.
  if (fx + fz <= 1.0f) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
  return h11 + (h01 - h11) * (1.0f - fx) + (h10 - h11) * (1.0f - fz);
}

void Terrain::OnEnable() {
  if (auto* physics = engine().Get<PhysicsService>()) physics->AddTerrain(*this);
}

void Terrain::OnDisable() {
  if (auto* physics = engine().Get<PhysicsService>()) physics->RemoveTerrain(*this);
}

}  // namespace hb
