#include "character/SmartFootstepSystem.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"

namespace hb {

namespace {

// Shared assets are one object per path; a texture made elsewhere still
// counts as the same ground when it came from the same file.
bool SameTexture(const std::shared_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
  // Two missing textures do not match, so a null entry in a ground type stays silent.
  if (!a || !b) return false;
  return a == b || (!a->path.empty() && a->path == b->path);
}

// The splat cell under worldPos, or false off the map.
bool SplatCell(const Terrain& t, const Vector3& worldPos, int& x, int& z) {
  const TerrainData& d = t.terrainData;
  if (d.size.x <= 0 || d.size.z <= 0 || d.alphamapWidth <= 0 || d.alphamapHeight <= 0) return false;
  Vector3 origin = t.GetPosition();
  // Scales the offset from the terrain's corner to cells: 25 units into a 100 unit terrain with
  // 512 cells gives 128.
  float fx = (worldPos.x - origin.x) / d.size.x * static_cast<float>(d.alphamapWidth);
  float fz = (worldPos.z - origin.z) / d.size.z * static_cast<float>(d.alphamapHeight);
  // NaN would pass the range checks below, since its comparisons are false, and converting it to
  // int is undefined.
  if (!std::isfinite(fx) || !std::isfinite(fz)) return false;
  // Truncated while still float, so huge values are rejected before the conversion to int.
  fx = std::trunc(fx);
  fz = std::trunc(fz);
  if (fx < 0 || fz < 0 || fx >= static_cast<float>(d.alphamapWidth) || fz >= static_cast<float>(d.alphamapHeight))
    return false;
  x = static_cast<int>(fx);
  z = static_cast<int>(fz);
  const size_t layers = static_cast<size_t>(d.alphamapLayers());
  // One past the cell's last weight. With width 4 and 3 layers, cell x 1, z 2 needs (8 + 1 + 1) *
  // 3 = 30 floats; a shorter map is refused, so CellWeights stays inside the array.
  const size_t end = (static_cast<size_t>(z) * static_cast<size_t>(d.alphamapWidth) + static_cast<size_t>(x) + 1) * layers;
  return layers > 0 && end <= d.alphamaps.size();
}

// Points at the cell's first weight, one float per layer. Call it only after SplatCell accepted
// the cell, because it checks nothing itself.
const float* CellWeights(const Terrain& t, int x, int z) {
  const TerrainData& d = t.terrainData;
  size_t layers = static_cast<size_t>(d.alphamapLayers());
  return d.alphamaps.data() + (static_cast<size_t>(z) * static_cast<size_t>(d.alphamapWidth) + static_cast<size_t>(x)) * layers;
}

}  // namespace

void SmartFootstepSystem::GroundType::Reflect(TypeBuilder<GroundType>& t) {
  t.Field("name", &GroundType::name).Field("textures", &GroundType::textures).Field("sounds", &GroundType::sounds);
}

void SmartFootstepSystem::GetTerrainInfo() {
  Terrain* active = Terrain::activeTerrain();
  if (!active) return;
  terrain = active;
  terrainData = &active->terrainData;
  splatPrototypes.clear();
  for (const std::string& path : active->terrainData.splatPrototypes) {
    std::string err;
    std::shared_ptr<Texture> tex = engine().assets().Load<Texture>(Json(path), err);
    if (!tex) HB_CONTENT_ERROR("terrain layer '" + path + "': " + err);
    splatPrototypes.push_back(std::move(tex));  // keeps the layer numbers
  }
}

void SmartFootstepSystem::Start() { GetTerrainInfo(); }

bool SmartFootstepSystem::CastGround(RaycastHit& out) const {
  // Starts slightly above the position, so a character standing exactly on the surface still hits
  // it.
  return Physics::Raycast(transform()->position() + Vector3{0, 0.1f, 0}, Vector3{0, -1, 0}, out, groundCheckDistance);
}

std::vector<float> SmartFootstepSystem::GetTextureMix(const Vector3& worldPos) const {
  const Terrain* t = Terrain::activeTerrain();
  int x = 0, z = 0;
  if (!t || !SplatCell(*t, worldPos, x, z)) return {};
  const float* w = CellWeights(*t, x, z);
  return std::vector<float>(w, w + t->terrainData.alphamapLayers());
}

int SmartFootstepSystem::GetMainTexture(const Vector3& worldPos) const {
  // Reads the cell in place: this runs every frame.
  const Terrain* t = Terrain::activeTerrain();
  int x = 0, z = 0;
  if (!t || !SplatCell(*t, worldPos, x, z)) return -1;
  const float* w = CellWeights(*t, x, z);
  int best = 0;
  // Starting at 0 with a strict comparison lets the first of equal weights win: 0.2, 0.4, 0.4
  // gives layer 1.
  float max = 0;
  for (int i = 0; i < t->terrainData.alphamapLayers(); ++i)
    if (w[i] > max) {
      max = w[i];
      best = i;
    }
  return best;
}

// True with a null texture means the ground is known to have none; false means no answer, and
// Update then keeps the old texture.
bool SmartFootstepSystem::RendererTexture(const RaycastHit& h, std::shared_ptr<Texture>& out) {
  GameObject* go = h.collider ? h.collider->gameObject() : nullptr;
  auto* renderer = go ? go->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) {
    out.reset();
    return true;
  }
  const Mesh* mesh = renderer->mesh.get();
  if (!mesh) return false;
  // A mesh may carry several materials, so the triangle that was hit decides which sub-mesh, and
  // with it which material, counts.
  int k = mesh->SubMeshOfTriangle(h.triangleIndex);
  if (k < 0) return false;
  const Material* m = renderer->materialOrNull(k);
  out = m ? m->mainTexture : nullptr;
  return true;
}

// Casts its own ray and leaves hit and currentTexture alone; null stands for a miss as well as for
// ground without a texture.
std::shared_ptr<Texture> SmartFootstepSystem::GetRendererTexture() {
  RaycastHit h;
  std::shared_ptr<Texture> tex;
  if (!CastGround(h) || !RendererTexture(h, tex)) return nullptr;
  return tex;
}

void SmartFootstepSystem::Update() {
  if (!CastGround(hit)) return;
  GameObject* ground = hit.collider ? hit.collider->gameObject() : nullptr;
  if (!ground) return;
  if (ground->GetComponent<Terrain>()) {
    // Sampled under the character, not at the hit point.
    int layer = GetMainTexture(transform()->position());
    // Layer -1 fails here, as does a layer beyond the loaded list.
    if (layer >= 0 && static_cast<size_t>(layer) < splatPrototypes.size()) {
      currentTexture = splatPrototypes[static_cast<size_t>(layer)];
      onTerrain = true;
    }
  }
  // Tested after the terrain, so on an object with both components the mesh decides.
  if (ground->GetComponent<MeshRenderer>()) {
    std::shared_ptr<Texture> tex;
    if (RendererTexture(hit, tex)) {
      currentTexture = std::move(tex);
      onTerrain = false;
    }
  }
}

void SmartFootstepSystem::Footstep() {
  // Nothing detected yet, or ground without a texture: no sound.
  if (!currentTexture) return;
  for (const GroundType& g : groundTypes) {
    for (const auto& tex : g.textures) {
      if (!SameTexture(tex, currentTexture) || g.sounds.empty()) continue;
      // Both bounds are inclusive, so 3 sounds give 0 to 2. The check for empty sounds above keeps
      // size() - 1 from wrapping around.
      std::uniform_int_distribution<size_t> pick(0, g.sounds.size() - 1);
      const std::shared_ptr<AudioClip>& clip = g.sounds[pick(rng_)];
      if (!clip) continue;
      // Noted even without an audio source. If several entries match, each plays and the last one
      // remains here.
      lastFootstep = clip;
      if (AudioSource* source = footstepAudio.get()) source->PlayOneShot(clip);
    }
  }
}

// The terrain reference, the layer textures and the hit are not registered; GetTerrainInfo and
// Update fill them at run time.
HB_REGISTER(SmartFootstepSystem) {
  t.Field("footstepAudio", &SmartFootstepSystem::footstepAudio)
      .Field("groundCheckDistance", &SmartFootstepSystem::groundCheckDistance)
      .Field("groundTypes", &SmartFootstepSystem::groundTypes)
      .Field("currentTexture", &SmartFootstepSystem::currentTexture)
      .Field("onTerrain", &SmartFootstepSystem::onTerrain)
      .Field("lastFootstep", &SmartFootstepSystem::lastFootstep);
  t.Method("Footstep", &SmartFootstepSystem::Footstep).Method("GetTerrainInfo", &SmartFootstepSystem::GetTerrainInfo);
}

}  // namespace hb
