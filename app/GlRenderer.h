// Draws the 3D scene with GL 3.3: the main camera's view (else the enabled
// camera of lowest depth), every mesh renderer's sub-meshes with their
// material's colour, main texture and emission, lit by the first directional
// light (Lambert) plus up to four point or spot lights, and terrains as lit
// heightfield meshes coloured by their splat layers. Geometry goes to the GPU once per mesh.
// What lies outside the camera's view is not drawn (renderers by their
// bounding sphere, the terrain by tiles), and opaque renderers are drawn
// nearest first so that hidden surfaces are rejected before shading.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TerrainMesh.h"

namespace hb {

class Engine;
class Material;
class Mesh;
class Terrain;
class TextureCache;

class GlRenderer {
 public:
  explicit GlRenderer(TextureCache& textures) : textures_(textures) {}
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders; false with the reason.
  bool Init(std::string& error);
  // Clears to the camera's background and draws the scene into a viewport of
  // `pixels`; `screen` is the size screen-point queries use (for the aspect).
  void Draw(Engine& engine, Vector2 pixels);
  // Frees the GPU copies of meshes that no longer exist (once per frame).
  void Sweep();

  size_t meshCount() const { return meshes_.size(); }
  size_t drawnLastFrame() const { return drawn_; }
  size_t culledLastFrame() const { return culled_; }

 private:
  struct Range {
    unsigned first = 0;  // in indices
    unsigned count = 0;
  };
  struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    const void* vertexData = nullptr;  // what was uploaded, to notice a rebuilt mesh
    size_t vertexCount = 0;
    size_t indexCount = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned cbo = 0;  // vertex colours (terrains)
    std::vector<Range> ranges;
    Vector3 centre{0, 0, 0};  // bounding sphere, in the mesh's own space
    float radius = 0;
    bool usable = false;
  };
  struct Visible {
    const RenderItem* item;
    GpuMesh* gpu;
    float depth;
  };
  struct Uniforms {
    int model, viewProj, normalMat, color, emission, tex, hasTex, sunDir, sunColor, ambient, pointCount, pointPos,
        pointColor;
  };
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void Release(GpuMesh& g);
  void DrawTerrain(Engine& engine);
  void DrawItem(const RenderItem& item, GpuMesh& g, bool blendedPass);
  void BuildTerrain(Engine& engine, Terrain& terrain);
  void SetMaterial(const Material* m, bool hasUv);

  TextureCache& textures_;
  unsigned program_ = 0;
  unsigned sampler_ = 0;
  Uniforms u_{};
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  RenderFrame frame_;
  std::vector<const RenderItem*> blended_;
  std::vector<Visible> visible_;
  glm::vec4 frustum_[6];
  std::vector<TerrainMesh::Tile> terrainTiles_;
  Ref<Terrain> terrain_;  // the one the terrain mesh was built from
  uint64_t terrainRevision_ = 0;
  std::shared_ptr<Mesh> terrainMesh_;
  size_t drawn_ = 0;
  size_t culled_ = 0;
};

}  // namespace hb
