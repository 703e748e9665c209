#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>
#include <utility>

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
  b.extent = (hi - lo) * 0.5f;
  b.mergeable = mesh->subMeshCount() > 1 && mesh->VertexSubMeshes(seen_);
  return b;
}

void DrawList::Build(const RenderFrame& frame, const Frustum& view, const Vector3& eye) {
  entries_.clear();
  unsorted_.clear();
  instances_.clear();
  batches_.clear();
  palette_.clear();
  casters_.clear();
  shadowBatches_.clear();
  shadowInstances_.clear();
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
    // A whole mesh in one draw when its parts differ only in colour.
    bool whole = b.mergeable;
    bool anyOpaque = false;
    const Texture* wholeTexture = nullptr;
    bool wholeBlended = false, first = true;
    for (int k = 0; k < mesh.subMeshCount(); ++k) {
      if (mesh.subMeshes[static_cast<size_t>(k)].empty()) continue;
      const Material* m = r->materialOrNull(k);
      const Texture* t = hasUv && m ? m->mainTexture.get() : nullptr;
      const bool blended = m && m->color.a < 0.999f;
      anyOpaque = anyOpaque || !blended;
      if (first) wholeTexture = t, wholeBlended = blended, first = false;
      else if (t != wholeTexture || blended != wholeBlended) whole = false;
    }
    if (first) continue;  // nothing to draw
    const auto colour = [&](const Material* m) {
      if (m) return std::pair(m->color, Vector3(m->GetColor("_EmissionColor")));
      if (!warnedNoMaterial_) {
        warnedNoMaterial_ = true;
        Log::Warning("Renderer: " + ObjectPath(r->gameObject()) + " has no material; drawn in neutral grey");
      }
      return std::pair(kNeutral, Vector3(0));
    };
    const uint32_t firstInstance = static_cast<uint32_t>(unsorted_.size());
    if (whole) {
      Instance inst;
      inst.model = item.world;
      inst.normal = normal;
      inst.palette = palette;
      inst.materials = static_cast<float>(palette_.size());
      for (int k = 0; k < mesh.subMeshCount(); ++k) {
        const auto [c, glow] = colour(r->materialOrNull(k));
        palette_.push_back(c);
        palette_.push_back(glm::vec4(glow, 0));
      }
      const State state{&mesh, kWholeMesh, wholeTexture, mirrored, palette >= 0};
      entries_.push_back({state, wholeBlended, depth, firstInstance, r});
      unsorted_.push_back(inst);
    } else {
      for (int k = 0; k < mesh.subMeshCount(); ++k) {
        if (mesh.subMeshes[static_cast<size_t>(k)].empty()) continue;
        const Material* m = r->materialOrNull(k);
        Instance inst;
        inst.model = item.world;
        inst.normal = normal;
        std::tie(inst.color, inst.emission) = colour(m);
        inst.materials = b.mergeable ? -2.0f : -1.0f;
        inst.palette = palette;
        const State state{&mesh, k, hasUv && m ? m->mainTexture.get() : nullptr, mirrored, palette >= 0};
        entries_.push_back({state, m && m->color.a < 0.999f, depth, static_cast<uint32_t>(unsorted_.size()), r});
        unsorted_.push_back(inst);
      }
    }
    // Level and thin (a road, a decal): what it could shade lies right under it.
    const float height = std::abs(item.world[0][1]) * b.extent.x + std::abs(item.world[1][1]) * b.extent.y +
                         std::abs(item.world[2][1]) * b.extent.z;
    if (anyOpaque && height > 0.005f)
      casters_.push_back({r, palette >= 0, centre, b.radius * scale * reach, firstInstance});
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

void DrawList::BuildShadows(const Frustum& box) {
  shadowSorted_.clear();
  shadowBatches_.clear();
  shadowInstances_.clear();
  for (const Caster& c : casters_)
    if (box.SphereVisible(c.centre, c.radius)) shadowSorted_.push_back(c);
  // Only depth is drawn: a mesh's instances go together whatever their colours, textures or winding.
  std::sort(shadowSorted_.begin(), shadowSorted_.end(), [](const Caster& a, const Caster& b) {
    const std::less<const void*> before;
    if (a.renderer->mesh.get() != b.renderer->mesh.get()) return before(a.renderer->mesh.get(), b.renderer->mesh.get());
    return a.skinned < b.skinned;
  });
  for (const Caster& c : shadowSorted_) {
    if (shadowBatches_.empty() || shadowBatches_.back().renderer->mesh.get() != c.renderer->mesh.get() ||
        shadowBatches_.back().skinned != c.skinned)
      shadowBatches_.push_back({c.renderer, c.skinned, static_cast<uint32_t>(shadowInstances_.size()), 0});
    ++shadowBatches_.back().instanceCount;
    shadowInstances_.push_back(unsorted_[c.instance]);
  }
}

void DrawList::Sweep() {
  // The cache holds weak pointers and keeps no mesh alive, so a dead mesh's entry stays until this
  // runs.
  std::erase_if(bounds_, [](const auto& kv) { return kv.second.mesh.expired(); });
}

}  // namespace hb
