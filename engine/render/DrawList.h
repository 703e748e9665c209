// One frame's mesh draws, put in the order a GPU back end wants them. Every
// visible sub-mesh becomes an instance (world matrix, normal matrix, colour,
// glow, and for a skinned one where its joints lie); instances that share a state (mesh, sub-mesh, texture, winding)
// form one batch, drawn with one instanced call whatever their colours. Opaque batches come first, sorted by state,
// each nearest first so that hidden surfaces are rejected before shading; see-through ones follow, furthest first, so
// that each blends over what lies behind it. What lies outside the view is left out (by bounding sphere). The storage
// is kept from frame to frame: once it has grown, building allocates nothing.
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
    int subMesh = 0;
    const Texture* texture = nullptr;  // null when untextured (or the mesh has no texture coordinates)
    bool mirrored = false;             // a world matrix that turns the faces inside out
    bool skinned = false;              // posed by joints (palette())
    bool operator==(const State&) const = default;
  };
  // Laid out for a vertex buffer, one per instance.
  struct Instance {
    glm::mat4 model{1};
    glm::mat3 normal{1};  // transpose of the inverse of the model's upper 3 × 3
    Color color{1, 1, 1, 1};
    Vector3 emission{0};
    float palette = -1;  // first texel of a skinned instance's joints in palette(), else −1
    float pad[3]{};
  };
  struct Batch {
    State state;
    bool blended = false;
    const MeshRenderer* renderer = nullptr;  // the first instance's: it owns the mesh and the material
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
  };

  void Build(const RenderFrame& frame, const Frustum& view, const Vector3& eye);
  const std::vector<Batch>& batches() const { return batches_; }
  // The visible skinned renderers' joints, three rows (a row-major 3 × 4)
  // each: posed here, so only a host that draws poses anything.
  const std::vector<glm::vec4>& palette() const { return palette_; }
  const std::vector<Instance>& instances() const { return instances_; }  // batch after batch
  size_t culled() const { return culled_; }                              // renderers left out
  // Forgets the bounds of meshes that no longer exist.
  void Sweep();

 private:
  struct Bounds {
    std::weak_ptr<Mesh> mesh;
    const void* vertexData = nullptr;  // to notice a rebuilt mesh
    size_t vertexCount = 0;
    Vector3 centre{0};
    float radius = 0;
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
  size_t culled_ = 0;
  bool warnedNoMaterial_ = false;
};

static_assert(sizeof(DrawList::Instance) == 36 * sizeof(float), "instances are uploaded as they lie in memory");

}  // namespace hb
