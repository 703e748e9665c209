// One frame's mesh draws, put in the order a GPU back end wants them. Every
// visible renderer becomes an instance (world matrix, normal matrix, colour,
// glow, and for a skinned one where its joints lie); instances that share a state (mesh, sub-mesh, texture, winding)
// form one batch, drawn with one instanced call whatever their colours. A mesh of several sub-meshes that share a
// texture and a pass (a model's parts) is one instance of the whole mesh: its materials' colours go to the palette,
// and each vertex picks its own by the sub-mesh it belongs to, so a horse in any coat is one draw. Opaque batches come
// first, sorted by state, each nearest first so that hidden surfaces are rejected before shading; see-through ones
// follow, furthest first, so that each blends over what lies behind it. What lies outside the view is left out (by
// bounding sphere). The storage is kept from frame to frame: once it has grown, building allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace hb {

class Frustum;
class Mesh;
class MeshRenderer;
class Texture;
struct RenderFrame;

class DrawList {
 public:
  // What the instances of one draw share.
  struct State {
    const Mesh* mesh = nullptr;
    int subMesh = 0;                   // kWholeMesh: every sub-mesh, coloured from the palette
    const Texture* texture = nullptr;  // null when untextured (or the mesh has no texture coordinates)
    bool mirrored = false;             // a world matrix that turns the faces inside out
    bool skinned = false;              // posed by joints (palette())
    bool operator==(const State&) const = default;
  };
  static constexpr int kWholeMesh = -1;
  // Laid out for a vertex buffer, one per instance.
  struct Instance {
    glm::mat4 model{1};
    glm::mat3 normal{1};  // transpose of the inverse of the model's upper 3 × 3
    Color color{1, 1, 1, 1};
    Vector3 emission{0};
    // First texel of a whole mesh's materials in palette() (colour, glow each);
    // else −1, or −2 for a part of a mesh that could have been whole (whose
    // vertices carry their part, not a colour).
    float materials = -1;
    float palette = -1;  // first texel of a skinned instance's joints in palette(), else −1
    float pad[2]{};
  };
  struct Batch {
    State state;
    bool blended = false;
    const MeshRenderer* renderer = nullptr;  // the first instance's: it owns the mesh and the material
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
  };

  // What casts into the sun's shadow map: one whole-mesh draw per mesh.
  struct ShadowBatch {
    const MeshRenderer* renderer = nullptr;
    bool skinned = false;
    uint32_t firstInstance = 0;  // in shadowInstances()
    uint32_t instanceCount = 0;
  };

  void Build(const RenderFrame& frame, const Frustum& view, const Vector3& eye);
  // The casters among the opaque visible renderers that reach into `box`
  // (the sun's view); a surface lying level with no thickness (a road, a
  // decal) casts nothing worth a draw. Call after Build.
  void BuildShadows(const Frustum& box);
  const std::vector<Batch>& batches() const { return batches_; }
  // The visible skinned renderers' joints, three rows (a row-major 3 × 4)
  // each, and the whole meshes' materials: posed here, so only a host that
  // draws poses anything.
  const std::vector<glm::vec4>& palette() const { return palette_; }
  const std::vector<Instance>& instances() const { return instances_; }  // batch after batch
  const std::vector<ShadowBatch>& shadowBatches() const { return shadowBatches_; }
  const std::vector<Instance>& shadowInstances() const { return shadowInstances_; }
  size_t culled() const { return culled_; }  // renderers left out
  // Forgets the bounds of meshes that no longer exist.
  void Sweep();

 private:
  struct Bounds {
    std::weak_ptr<Mesh> mesh;
    const void* vertexData = nullptr;  // to notice a rebuilt mesh
    size_t vertexCount = 0;
    Vector3 centre{0};
    float radius = 0;
    Vector3 extent{0};       // half the box's sides
    bool mergeable = false;  // several sub-meshes, no vertex in two of them
  };
  struct Caster {
    const MeshRenderer* renderer;
    bool skinned;
    Vector3 centre;
    float radius;
    uint32_t instance;  // in instances_
  };
  struct Entry {
    State state;
    bool blended;
    float depth;
    uint32_t instance;  // in unsorted_
    const MeshRenderer* renderer;
  };
  const Bounds& BoundsOf(const std::shared_ptr<Mesh>& mesh);

  std::unordered_map<const Mesh*, Bounds> bounds_;
  std::vector<Entry> entries_;
  std::vector<Instance> unsorted_, instances_;
  std::vector<Batch> batches_;
  std::vector<glm::vec4> palette_;
  std::vector<Caster> casters_, shadowSorted_;
  std::vector<ShadowBatch> shadowBatches_;
  std::vector<Instance> shadowInstances_;
  std::vector<uint8_t> seen_;  // scratch: the sub-mesh of each vertex while a mesh's bounds are made
  size_t culled_ = 0;
  bool warnedNoMaterial_ = false;
};

static_assert(sizeof(DrawList::Instance) == 36 * sizeof(float), "instances are uploaded as they lie in memory");

}  // namespace hb
