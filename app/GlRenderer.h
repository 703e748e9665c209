// Draws the 3D scene with GL 3.3: the main camera's view (else the enabled
// camera of lowest depth), every mesh renderer's sub-meshes with their
// material's colour, main texture and emission, lit by the first directional
// light (Lambert per vertex, its shadow map per pixel over the square around
// what the camera looks at) plus up to four point or spot lights per pixel,
// and terrains as lit heightfield meshes coloured by their splat layers; a
// sky from the camera's background colour at the zenith to a paler horizon,
// into which distance fog fades everything. Skinned models are posed on the
// GPU from one texture of every visible model's joints, so repeated models
// stay one instanced draw like any other mesh; a model's parts that differ
// only in colour are one draw of the whole mesh, their colours in the same
// texture. The shadow map holds only what reaches into the sun's square,
// one draw per mesh. Geometry goes to the GPU
// once per mesh. The frame's draw list (engine/render/DrawList) culls, sorts
// and batches; each batch is one instanced draw, with a shader made for what
// it needs (a texture or not, point lights or not), so the software
// rasteriser never pays for what a surface does not use.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TerrainMesh.h"

namespace hb {

class Engine;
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
  size_t drawnLastFrame() const { return drawn_; }          // draw calls
  size_t instancesLastFrame() const { return instances_; }  // sub-meshes and terrain runs drawn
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
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned cbo = 0;  // vertex colours (terrains) or parts (a mesh of several sub-meshes)
    unsigned sbo = 0;  // joints and weights (skinned meshes)
    std::vector<Range> ranges;
    Range whole;  // every sub-mesh
    bool usable = false;
  };
  struct Uniforms {
    int viewProj, tex, sunDir, sunColor, ambient, pointCount, pointPos, pointColor;
    int shadowMat, shadow, shadowOn, eye, fog, fogColor, joints;
  };
  // Shader variants, by what a surface uses.
  enum Variant : unsigned { kTextured = 1, kPointLights = 2, kSkinned = 4, kVariants = 8 };
  struct Program {
    unsigned id = 0;
    Uniforms u{};
  };

  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  void Release(GpuMesh& g);
  // Points the mesh's per-instance inputs at instance `first` of the frame's buffer.
  void BindInstances(GpuMesh& g, size_t first);
  void UseProgram(unsigned variant);
  void DrawBatches(bool blended);
  // The sun's view of the square around `focus`.
  static glm::mat4 ShadowView(const Vector3& sunDir, const Vector3& focus);
  // The sun's depth map of the frame's casters, whose instances start at `firstInstance`.
  void DrawShadows(const glm::mat4& lightViewProj, size_t firstInstance);
  void DrawSky(const glm::mat4& viewProj, const Vector3& eye, const Color& zenith, const Color& horizon);
  void UploadPalette();
  void DrawTerrain(Engine& engine);
  void BuildTerrain(Engine& engine, Terrain& terrain);

  TextureCache& textures_;
  std::array<Program, kVariants> programs_{};
  std::array<unsigned, 2> shadowPrograms_{};  // rigid, skinned
  std::array<int, 2> shadowViewProj_{};
  unsigned skyProgram_ = 0, skyVao_ = 0;
  int skyInvViewProj_ = -1, skyEye_ = -1, skyZenith_ = -1, skyHorizon_ = -1;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  bool shadowsOn_ = false;
  glm::mat4 shadowMat_{1};
  unsigned paletteTex_ = 0;
  int paletteRows_ = 0;  // rows the joint texture holds
  unsigned current_ = ~0u;  // the variant in use
  unsigned pointVariant_ = 0;
  unsigned sampler_ = 0;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // in instances
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  RenderFrame frame_;
  DrawList list_;
  Frustum frustum_;
  std::vector<TerrainMesh::Tile> terrainTiles_;
  Ref<Terrain> terrain_;  // the one the terrain mesh was built from
  uint64_t terrainRevision_ = 0;
  std::shared_ptr<Mesh> terrainMesh_;
  size_t drawn_ = 0;
  size_t instances_ = 0;
  size_t culled_ = 0;
};

}  // namespace hb
