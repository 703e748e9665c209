/*
 * Keeps a renderer signed in with RenderService while it is enabled and settles which material a
 * sub-mesh uses. When sharedMaterials has entries it decides alone; sharedMaterial counts only
 * while that list is empty.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderService.h"

namespace hb {

int MeshRenderer::materialCount() const {
  if (!sharedMaterials.empty()) return static_cast<int>(sharedMaterials.size());
  return sharedMaterial ? 1 : 0;
}

const Material* MeshRenderer::materialOrNull(int k) const {
  // The index is clamped: with 3 slots, 5 gives slot 2 and −1 gives slot 0.
  if (!sharedMaterials.empty())
    return sharedMaterials[static_cast<size_t>(std::clamp(k, 0, static_cast<int>(sharedMaterials.size()) - 1))].get();
  return sharedMaterial.get();
}

std::shared_ptr<Material> MeshRenderer::materialShared(int k) {
  if (!sharedMaterials.empty()) {
    auto& slot = sharedMaterials[static_cast<size_t>(std::clamp(k, 0, static_cast<int>(sharedMaterials.size()) - 1))];
    // Stored in the slot, so later calls return the same material.
    if (!slot) slot = std::make_shared<Material>();
    return slot;
  }
  if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
  return sharedMaterial;
}

Material& MeshRenderer::material(int k) { return *materialShared(k); }

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  // Both are set, so the new material applies whether or not the list is in use.
  if (!sharedMaterials.empty()) sharedMaterials[0] = m;
  sharedMaterial = std::move(m);
}

void MeshRenderer::OnEnable() {
  if (auto* r = engine().Get<RenderService>()) r->Add(this);
}

void MeshRenderer::OnDisable() {
  if (auto* r = engine().Get<RenderService>()) r->Remove(this);
}

HB_REGISTER(MeshRenderer) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::sharedMaterial)
      .Field("materials", &MeshRenderer::sharedMaterials);
}

}  // namespace hb
