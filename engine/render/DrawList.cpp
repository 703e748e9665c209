#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace hb {

namespace {

// Any fixed order of states will do; this one keeps a texture's batches together.
bool StateBefore(const DrawList::State& a, const DrawList::State& b) {
  const std::less<const void*> before;
  if (a.texture != b.texture) return before(a.texture, b.texture);
  if (a.mesh != b.mesh) return before(a.mesh, b.mesh);
  if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
  if (a.skinned != b.skinned) return a.skinned < b.skinned;
  return a.mirrored < b.mirrored;
}

// What a renderer without a material shows: plain and quiet, never an alarm colour.
const Color kNeutral{0.75f, 0.75f, 0.75f, 1};

}  // namespace

const DrawList::Bounds& DrawList::BoundsOf(const std::shared_ptr<Mesh>& mesh) {
  Bounds& b = bounds_[mesh.get()];
  const bool same = !b.mesh.expired() && !b.mesh.owner_before(mesh) && !mesh.owner_before(b.mesh) &&
                    b.vertexData == mesh->vertices.data() && b.vertexCount == mesh->vertices.size();
  if (same) return b;
  b.mesh = mesh;
  b.vertexData = mesh->vertices.data();
  b.vertexCount = mesh->vertices.size();
  Vector3 lo(0), hi(0);
  mesh->Bounds(lo, hi);
  b.centre = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
  return b;
}

void DrawList::Build(const RenderFrame& frame, const Frustum& view, const Vector3& eye) {
  entries_.clear();
  unsorted_.clear();
  instances_.clear();
  batches_.clear();
  palette_.clear();
  culled_ = 0;
  for (const RenderItem& item : frame.items) {
    const MeshRenderer* r = item.renderer;
    if (!r || !r->mesh) continue;
    const Mesh& mesh = *r->mesh;
    const Bounds& b = BoundsOf(r->mesh);
    const Vector3 centre(item.world * glm::vec4(b.centre, 1.0f));
    const float scale = std::max({glm::length(Vector3(item.world[0])), glm::length(Vector3(item.world[1])),
                                  glm::length(Vector3(item.world[2]))});
    // A posed model reaches past its resting bounds (a rearing horse, a leap).
    const float reach = r->skinned() ? 1.4f : 1.0f;
    if (!view.SphereVisible(centre, b.radius * scale * reach)) {
      ++culled_;
      continue;
    }
    const glm::mat3 basis(item.world);
    const glm::mat3 normal = glm::transpose(glm::inverse(basis));
    const bool mirrored = glm::determinant(basis) < 0;
    const bool hasUv = mesh.uv.size() == mesh.vertices.size();
    const float depth = glm::distance(eye, centre);
    float palette = -1;
    if (r->skinned()) {
      auto* skin = const_cast<SkinnedMeshRenderer*>(static_cast<const SkinnedMeshRenderer*>(r));
      const size_t rows = static_cast<size_t>(skin->jointCount()) * 3;
      if (rows) {
        palette = static_cast<float>(palette_.size());
        palette_.resize(palette_.size() + rows);
        skin->WritePalette(std::span(palette_).subspan(palette_.size() - rows));
      }
    }
    for (int k = 0; k < mesh.subMeshCount(); ++k) {
      if (mesh.subMeshes[static_cast<size_t>(k)].empty()) continue;
      const Material* m = r->materialOrNull(k);
      Instance inst;
      inst.model = item.world;
      inst.normal = normal;
      if (m) {
        inst.color = m->color;
        inst.emission = Vector3(m->GetColor("_EmissionColor"));
      } else {
        inst.color = kNeutral;
        if (!warnedNoMaterial_) {
          warnedNoMaterial_ = true;
          Log::Warning("Renderer: " + ObjectPath(r->gameObject()) + " has no material; drawn in neutral grey");
        }
      }
      inst.palette = palette;
      const State state{&mesh, k, hasUv && m ? m->mainTexture.get() : nullptr, mirrored, palette >= 0};
      entries_.push_back({state, m && m->color.a < 0.999f, depth, static_cast<uint32_t>(unsorted_.size()), r});
      unsorted_.push_back(inst);
    }
  }

  // Opaque by state and nearest first; then see-through, furthest first.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    if (a.blended != b.blended) return b.blended;
    if (a.blended) return a.depth > b.depth;
    if (!(a.state == b.state)) return StateBefore(a.state, b.state);
    return a.depth < b.depth;
  });
  for (const Entry& e : entries_) {
    if (batches_.empty() || !(batches_.back().state == e.state) || batches_.back().blended != e.blended)
      batches_.push_back({e.state, e.blended, e.renderer, static_cast<uint32_t>(instances_.size()), 0});
    ++batches_.back().instanceCount;
    instances_.push_back(unsorted_[e.instance]);
  }
}

void DrawList::Sweep() {
  std::erase_if(bounds_, [](const auto& kv) { return kv.second.mesh.expired(); });
}

}  // namespace hb
