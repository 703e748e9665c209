/*
 * Turns the engine's scene into GL calls, one frame per Draw, after Init has built the shader
 * variants in a current context. Draw collects the scene, picks a camera, sets the lights on the
 * two variants the frame can use, and fills one shared instance buffer. DrawBatches and
 * DrawTerrain then get GPU meshes from Upload and aim their per-instance inputs into that buffer
 * with BindInstances. Upload caches by mesh address, and Sweep drops entries whose mesh has died.
 * The counters are reset at the start of each Draw.
 */
#include "app/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/GlApi.h"
#include "app/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"

namespace hb {

namespace {

// Must equal the size of uPointPos and uPointColor in the fragment shader, where it is written out
// as 4.
constexpr int kMaxPointLights = 4;

// Vertex inputs: 0–3 per vertex, 4–12 per instance (DrawList::Instance).
constexpr unsigned kModel = 4, kNormalMat = 8, kColor = 11, kEmission = 12;

// Written in what GLSL 3.30 core and GLSL ES 3.00 share (kGlslHeader picks one).
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // constant white unless a terrain feeds it
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iEmission;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
flat out vec3 vEmission;  // one per instance: not interpolated
void main() {
  vColor = iColor * aColor;
  vEmission = iEmission;
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormalMat * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
#ifndef POINT_LIGHTS
  // Sun and sky alone change slowly over a surface: lit per vertex, which
  // spares the software rasteriser most of the work per pixel.
  vColor.rgb *= uAmbient + uSunColor * max(dot(normalize(vNormal), -uSunDir), 0.0);
#endif
}
)";

// A point light's strength falls with the square of the remaining range: at distance 5 with range
// 10, fall is 0.5 and the light counts a quarter. The max() calls keep a zero range or zero
// distance from dividing by zero. Emission is added after lighting, so it shows in the dark too.
constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
flat in vec3 vEmission;
uniform sampler2D uTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  // Pictures are stored top row first; texture coordinates count v from the bottom.
  base *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
#endif
#ifdef POINT_LIGHTS
  // Point lights fall off too fast to be lit per vertex: the sun with them, per pixel.
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
  }
  base.rgb *= light;
#endif
  fragColor = vec4(base.rgb + vEmission, base.a);
}
)";

// Joins three strings into one source: the header must come first because #version has to open a
// shader, and the defines must precede the code that tests them. Returns 0 with the log in `error`
// on failure, leaving no shader object behind.
unsigned Compile(GLenum type, const char* defines, const char* src, std::string& error) {
  unsigned s = glCreateShader(type);
  const char* parts[] = {kGlslHeader, defines, src};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds both stages with the same defines, so their POINT_LIGHTS branches agree on where the
// lighting is done. The shaders can be deleted right after linking: GL keeps them while they are
// attached and frees them with the program.
unsigned Link(const char* defines, std::string& error) {
  unsigned vs = Compile(GL_VERTEX_SHADER, defines, kVertex, error);
  if (!vs) return 0;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, defines, kFragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Interleaved layout of the vertex buffer; the attribute pointers in Upload take their offsets and
// stride from it.
struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
};

// With a buffer bound, GL reads these pointer arguments as byte offsets into it.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bytes)); }

}  // namespace

// Deletes GL objects, so the context must still be current when the renderer is destroyed.
GlRenderer::~GlRenderer() {
  for (auto& [k, g] : meshes_) Release(g);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
  for (Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

// The loop index is itself the set of variant bits: 0 is plain, 1 textured, 2 point lights and 3
// both, so DrawBatches can index programs_ with the same flags. Uniforms that a variant does not
// use get location -1, which GL ignores when they are set.
bool GlRenderer::Init(std::string& error) {
  for (unsigned v = 0; v < kVariants; ++v) {
    std::string defines;
    if (v & kTextured) defines += "#define TEXTURED 1\n";
    if (v & kPointLights) defines += "#define POINT_LIGHTS 1\n";
    Program& p = programs_[v];
    p.id = Link(defines.c_str(), error);
    if (!p.id) return false;
    auto loc = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.u = {loc("uViewProj"), loc("uTex"),        loc("uSunDir"),   loc("uSunColor"),
           loc("uAmbient"),  loc("uPointCount"), loc("uPointPos"), loc("uPointColor")};
  }
  glGenBuffers(1, &instanceBuffer_);
  // Scene textures tile; the UI's pictures keep their clamped edges.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // This filter reads mip levels, so a texture drawn through the sampler needs a complete mip
  // chain.
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

// Zeroes the names after deleting them, so a second call on the same entry does nothing.
void GlRenderer::Release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  if (g.cbo) glDeleteBuffers(1, &g.cbo);
  g.vao = g.vbo = g.ibo = g.cbo = 0;
}

// Returns the mesh's GPU copy, building it on first use or when the mesh has changed, and null if
// it cannot be drawn. The pointer stays good while other meshes are added, since the map does not
// move its elements, but not past a Sweep that erases the entry.
GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  // An address alone is not enough, as a new mesh may be allocated where a dead one was. If
  // neither owner orders before the other, both share one control block and are the same object.
  // Vertex storage and count are compared, not the contents.
  const bool same = !g.mesh.expired() && !g.mesh.owner_before(mesh) && !mesh.owner_before(g.mesh) &&
                    g.vertexData == mesh->vertices.data() && g.vertexCount == mesh->vertices.size();
  // A rejected mesh is remembered as unusable, so its error is logged once and not every frame.
  if (same) return g.usable ? &g : nullptr;

  Release(g);
  g = GpuMesh{};
  g.mesh = mesh;
  g.vertexData = mesh->vertices.data();
  g.vertexCount = mesh->vertices.size();
  std::string error;
  if (!mesh->Validate(error)) {
    Log::Error("Renderer: mesh " + mesh->path + " is not drawn: " + error);
    return nullptr;
  }
  std::vector<Vertex> verts(mesh->vertices.size());
  const bool hasNormals = mesh->normals.size() == mesh->vertices.size();
  const bool hasUv = mesh->uv.size() == mesh->vertices.size();
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vector3& p = mesh->vertices[i];
    // Normals or texture coordinates that do not match the vertex count are replaced as a whole:
    // normals point up and coordinates are zero.
    Vector3 n = hasNormals ? mesh->normals[i] : Vector3(0, 1, 0);
    Vector2 t = hasUv ? mesh->uv[i] : Vector2(0, 0);
    verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
  }
  std::vector<uint32_t> indices;
  // Sub-meshes share one index buffer, each with its own range: sizes 6 and 3 give {0, 6} and {6,
  // 3}.
  for (const auto& sm : mesh->subMeshes) {
    g.ranges.push_back({static_cast<unsigned>(indices.size()), static_cast<unsigned>(sm.size())});
    indices.insert(indices.end(), sm.begin(), sm.end());
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so this must follow its binding;
  // drawing later needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
  // Divisor 1 advances these inputs once per instance. Their pointers are left to BindInstances,
  // which must run before any draw with this vertex array.
  for (unsigned a = kModel; a <= kEmission; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.usable = true;
  return &g;
}

// The draw calls used here have no base-instance argument, so the start is moved by shifting the
// pointers: instance 0 of the draw reads element `first` of the buffer. The mesh's vertex array
// stays bound for the draw that follows.
void GlRenderer::BindInstances(GpuMesh& g, size_t first) {
  using I = DrawList::Instance;
  const size_t base = first * sizeof(I);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A matrix input takes one location per column: four for the model matrix, and three below for
  // the normal matrix.
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                          Offset(base + offsetof(I, model) + c * sizeof(glm::vec4)));
  for (unsigned c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalMat + c, 3, GL_FLOAT, GL_FALSE, sizeof(I),
                          Offset(base + offsetof(I, normal) + c * sizeof(glm::vec3)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(I), Offset(base + offsetof(I, color)));
  glVertexAttribPointer(kEmission, 3, GL_FLOAT, GL_FALSE, sizeof(I), Offset(base + offsetof(I, emission)));
}

// The GL objects must go before the entry does, since the map holds their only names.
void GlRenderer::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.mesh.expired()) {
      ++it;
      continue;
    }
    Release(it->second);
    it = meshes_.erase(it);
  }
  list_.Sweep();
}

// Skips the GL call when the variant is already in use, which holds only while current_ matches
// GL's state; code that calls glUseProgram directly must reset current_.
void GlRenderer::UseProgram(unsigned variant) {
  if (variant == current_) return;
  current_ = variant;
  glUseProgram(programs_[variant].id);
}

// Draws one half of the list per call, opaque or blended, in the list's order. Blending and depth
// writes are the caller's to set.
void GlRenderer::DrawBatches(bool blended) {
  for (const DrawList::Batch& b : list_.batches()) {
    if (b.blended != blended) continue;
    GpuMesh* g = Upload(b.renderer->mesh);
    // A sub-mesh number beyond the mesh's ranges is skipped, as is a mesh that Upload refused.
    if (!g || static_cast<size_t>(b.state.subMesh) >= g->ranges.size()) continue;
    const Range& range = g->ranges[static_cast<size_t>(b.state.subMesh)];
    unsigned tex = 0;
    if (b.state.texture)
      if (const Material* m = b.renderer->materialOrNull(b.state.subMesh)) tex = textures_.Get(m->mainTexture);
    // The variant follows the texture actually obtained: when the cache returns 0, the surface is
    // drawn in plain colour and not with an empty texture.
    UseProgram((tex ? kTextured : 0u) | pointVariant_);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Front faces wind clockwise; a mirrored object turns them around.
    glFrontFace(b.state.mirrored ? GL_CCW : GL_CW);
    BindInstances(*g, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                            Offset(static_cast<size_t>(range.first) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.instanceCount));
    ++drawn_;
    instances_ += b.instanceCount;
  }
}

void GlRenderer::Draw(Engine& engine, Vector2 pixels) {
  drawn_ = instances_ = culled_ = 0;
  RenderScene::Collect(engine, frame_);
  Camera* cam = frame_.camera;
  if (!cam)  // no main camera: whichever enabled camera comes first in depth
    if (auto* rs = engine.Get<RenderService>())
      for (const Ref<Camera>& c : rs->cameras())
        if (Camera* k = c.get(); k && k->isActiveAndEnabled() && (!cam || k->depth < cam->depth)) cam = k;

  // At least one pixel each way, so a zero-sized window still gives the aspect ratio a nonzero
  // height.
  const int w = std::max(1, static_cast<int>(pixels.x)), h = std::max(1, static_cast<int>(pixels.y));
  glViewport(0, 0, w, h);
  Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
  glClearColor(bg.r, bg.g, bg.b, 1);
  // The depth mask also governs glClear; with writes off, the old depths would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;

  const float aspect = cam->AspectFor(Vector2(static_cast<float>(w), static_cast<float>(h)));
  const glm::mat4 viewProj = cam->projectionMatrix(aspect) * cam->worldToCameraMatrix();
  frustum_ = Frustum(viewProj);
  const Vector3 eye = cam->transform()->position();

  // The sun: the first directional light, or a soft default from above.
  Vector3 sunDir = glm::normalize(Vector3(0.3f, -1.0f, 0.5f));
  Vector3 sunColor(0.55f);
  int points = 0;
  glm::vec4 pointPos[kMaxPointLights];
  glm::vec3 pointColor[kMaxPointLights];
  bool haveSun = false;
  for (const RenderLight& l : frame_.lights) {
    // A negative intensity counts as zero, so no light can subtract from the others.
    Vector3 c = Vector3(l.light->color) * std::max(0.0f, l.light->intensity);
    if (l.light->lightType == LightType::Directional) {
      // Later directional lights are dropped here and do not take up a point light slot.
      if (haveSun) continue;
      haveSun = true;
      // Normalizing a zero vector would give NaNs, so such a sun keeps the default direction but
      // still brings its own colour.
      if (glm::length(l.direction) > 1e-6f) sunDir = glm::normalize(l.direction);
      sunColor = c;
    } else if (points < kMaxPointLights) {
      // Every light that is not directional lands here, with its range in w; once four are stored,
      // the rest are ignored in frame order.
      pointPos[points] = glm::vec4(l.position, l.light->range);
      pointColor[points++] = c;
    }
  }
  pointVariant_ = points ? kPointLights : 0u;
  for (unsigned v : {pointVariant_, pointVariant_ | kTextured}) {  // the two variants this frame can use
    const Program& p = programs_[v];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.u.tex, 0);
    glUniform3fv(p.u.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(p.u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3f(p.u.ambient, 0.35f, 0.36f, 0.4f);
    glUniform1i(p.u.pointCount, points);
    if (points) {
      glUniform4fv(p.u.pointPos, points, glm::value_ptr(pointPos[0]));
      glUniform3fv(p.u.pointColor, points, glm::value_ptr(pointColor[0]));
    }
  }
  // The loop above switched programs behind UseProgram's back; ~0 matches no variant, so the next
  // call really binds.
  current_ = ~0u;
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);
  // Meshes without a colour buffer leave input 3 disabled and read this constant, which leaves
  // iColor unchanged in the shader's product.
  glVertexAttrib4f(3, 1, 1, 1, 1);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  list_.Build(frame_, frustum_, eye);
  culled_ = list_.culled();
  // Every instance of the frame in one upload, the terrain's last.
  const auto& inst = list_.instances();
  // The extra slot is reserved even when no terrain is drawn; DrawTerrain writes to it without
  // checking the capacity.
  const size_t count = inst.size() + 1;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (count > instanceCapacity_) {
    // Growing at least twofold keeps reallocations rare: from 100, a need of 101 gives 200 and a
    // need of 500 gives 500. The old contents are lost, which is harmless because the frame's
    // instances are written afterwards.
    instanceCapacity_ = std::max(count, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(DrawList::Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (!inst.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(inst.size() * sizeof(DrawList::Instance)),
                    inst.data());

  // Opaque first; the terrain after them, so what stands on it hides it
  // before it is shaded; see-through surfaces last, blended over both.
  DrawBatches(false);
  DrawTerrain(engine);
  bool anyBlended = false;
  for (const DrawList::Batch& b : list_.batches()) anyBlended = anyBlended || b.blended;
  if (anyBlended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque depths but write none, so one
    // cannot hide another drawn after it.
    glDepthMask(GL_FALSE);
    DrawBatches(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // A bound sampler overrides a texture's own wrap and filter settings, so it must not stay bound
  // for whatever draws next.
  glBindSampler(0, 0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glUseProgram(0);
  current_ = ~0u;
}

// Rebuilds the terrain's mesh, tiles and colours, then adds the colour buffer to the copy Upload
// made. The terrain and its revision are recorded before the upload, so a mesh that fails is not
// rebuilt every frame. Once nothing holds the previous mesh, Sweep frees its GPU copy.
void GlRenderer::BuildTerrain(Engine& engine, Terrain& terrain) {
  const TerrainData& d = terrain.terrainData;
  TerrainMesh built = TerrainMesh::Build(d, TerrainMesh::LayerColors(d, engine.assets()));
  terrainMesh_ = built.mesh;
  terrainTiles_ = std::move(built.tiles);
  terrain_ = Ref<Terrain>(&terrain);
  terrainRevision_ = terrain.revision();
  GpuMesh* g = Upload(terrainMesh_);
  if (!g) return;
  glBindVertexArray(g->vao);
  glGenBuffers(1, &g->cbo);
  glBindBuffer(GL_ARRAY_BUFFER, g->cbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(built.colors.size() * sizeof(Color)), built.colors.data(),
               GL_STATIC_DRAW);
  // Enabled in this vertex array alone, so the terrain reads its own colours while other meshes
  // keep the constant.
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
  glBindVertexArray(0);
}

void GlRenderer::DrawTerrain(Engine& engine) {
  Terrain* terrain = nullptr;
  if (auto* physics = engine.Get<PhysicsService>()) terrain = physics->activeTerrain();
  if (!terrain || !terrain->isActiveAndEnabled()) return;
  // Both are compared because a different terrain could carry the same revision number.
  if (terrain_.get() != terrain || terrainRevision_ != terrain->revision()) BuildTerrain(engine, *terrain);
  // terrainMesh_ keeps the mesh alive, so this finds the copy that BuildTerrain completed, colour
  // buffer included.
  GpuMesh* g = terrainMesh_ ? Upload(terrainMesh_) : nullptr;
  if (!g || g->ranges.empty()) return;
  // Placed by its low corner; rotation and scale do not apply to terrains.
  const Vector3 at = terrain->GetPosition();
  DrawList::Instance placed;
  placed.model = glm::translate(glm::mat4(1), at);
  // One past the list's instances, which is the spare slot Draw made room for.
  const size_t slot = list_.instances().size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(slot * sizeof(DrawList::Instance)),
                  sizeof(DrawList::Instance), &placed);
  UseProgram(pointVariant_);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFrontFace(GL_CW);
  BindInstances(*g, slot);
  // Neighbouring visible tiles are neighbours in the index buffer too: one draw each run.
  size_t i = 0;
  // The inner loop repeats the test on the tile just found visible, so it takes in at least that
  // one. With tiles 0, 1 and 3 visible and 2 not, this makes two draws, 0 with 1 and then 3, and
  // adds one to culled_. It relies on the tiles being listed in index-buffer order.
  while (i < terrainTiles_.size()) {
    if (!frustum_.BoxVisible(terrainTiles_[i].min + at, terrainTiles_[i].max + at)) {
      ++culled_;
      ++i;
      continue;
    }
    const unsigned first = terrainTiles_[i].firstIndex;
    unsigned count = 0;
    while (i < terrainTiles_.size() && frustum_.BoxVisible(terrainTiles_[i].min + at, terrainTiles_[i].max + at))
      count += terrainTiles_[i++].indexCount;
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                            Offset(static_cast<size_t>(first) * sizeof(uint32_t)), 1);
    ++drawn_;
    ++instances_;
  }
}

}  // namespace hb
