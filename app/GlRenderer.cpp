#include "app/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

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
#include "engine/render/TerrainMesh.h"
#include "engine/render/Texture.h"

namespace hb {

namespace {

constexpr int kMaxPointLights = 4;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // constant white unless a terrain feeds it
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
void main() {
  vColor = aColor;
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 base = uColor * vColor;
  // Pictures are stored top row first; texture coordinates count v from the bottom.
  if (uHasTex) base *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
  }
  fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

unsigned Compile(GLenum type, const char* src, std::string& error) {
  unsigned s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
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

struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
};

}  // namespace

GlRenderer::~GlRenderer() {
  for (auto& [k, g] : meshes_) Release(g);
  if (sampler_) glDeleteSamplers(1, &sampler_);
  if (program_) glDeleteProgram(program_);
}

bool GlRenderer::Init(std::string& error) {
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertex, error);
  if (!vs) return false;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
  }
  auto loc = [this](const char* name) { return glGetUniformLocation(program_, name); };
  u_ = {loc("uModel"),    loc("uViewProj"), loc("uNormalMat"),  loc("uColor"),      loc("uEmission"),
        loc("uTex"),      loc("uHasTex"),   loc("uSunDir"),     loc("uSunColor"),   loc("uAmbient"),
        loc("uPointCount"), loc("uPointPos"), loc("uPointColor")};
  // Scene textures tile; the UI's pictures keep their clamped edges.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

void GlRenderer::Release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  if (g.cbo) glDeleteBuffers(1, &g.cbo);
  g.vao = g.vbo = g.ibo = g.cbo = 0;
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  const bool same = !g.mesh.expired() && !g.mesh.owner_before(mesh) && !mesh.owner_before(g.mesh) &&
                    g.vertexData == mesh->vertices.data() && g.vertexCount == mesh->vertices.size();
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
    Vector3 n = hasNormals ? mesh->normals[i] : Vector3(0, 1, 0);
    Vector2 t = hasUv ? mesh->uv[i] : Vector2(0, 0);
    verts[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}};
  }
  std::vector<uint32_t> indices;
  for (const auto& sm : mesh->subMeshes) {
    g.ranges.push_back({static_cast<unsigned>(indices.size()), static_cast<unsigned>(sm.size())});
    indices.insert(indices.end(), sm.begin(), sm.end());
  }
  g.indexCount = indices.size();
  Vector3 lo, hi;
  mesh->Bounds(lo, hi);
  g.centre = (lo + hi) * 0.5f;
  g.radius = glm::length(hi - lo) * 0.5f;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  g.usable = true;
  return &g;
}

void GlRenderer::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.mesh.expired()) {
      ++it;
      continue;
    }
    Release(it->second);
    it = meshes_.erase(it);
  }
}

void GlRenderer::SetMaterial(const Material* m, bool hasUv) {
  static const Material kPlain;  // white, no texture: a renderer with no material yet
  if (!m) m = &kPlain;
  glUniform4fv(u_.color, 1, glm::value_ptr(m->color));
  Color e = m->GetColor("_EmissionColor");
  glUniform3f(u_.emission, e.r, e.g, e.b);
  unsigned tex = hasUv ? textures_.Get(m->mainTexture) : 0;
  glUniform1i(u_.hasTex, tex != 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
}

namespace {
bool SphereVisible(const glm::vec4 (&planes)[6], const Vector3& c, float r) {
  for (const glm::vec4& p : planes)
    if (glm::dot(Vector3(p), c) + p.w < -r * glm::length(Vector3(p))) return false;
  return true;
}

bool BoxVisible(const glm::vec4 (&planes)[6], const Vector3& lo, const Vector3& hi) {
  for (const glm::vec4& p : planes) {
    // The corner furthest along the plane's normal.
    const Vector3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (glm::dot(Vector3(p), far) + p.w < 0) return false;
  }
  return true;
}
}  // namespace

void GlRenderer::DrawItem(const RenderItem& item, GpuMesh& g, bool blendedPass) {
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.world));
  glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.world)));
  glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  // Front faces wind clockwise; a mirrored object turns them around.
  glFrontFace(glm::determinant(glm::mat3(item.world)) < 0 ? GL_CCW : GL_CW);
  glBindVertexArray(g.vao);
  const bool hasUv = item.mesh->uv.size() == item.mesh->vertices.size();
  bool deferred = false;
  for (size_t k = 0; k < g.ranges.size(); ++k) {
    const Material* m = item.renderer->materialOrNull(static_cast<int>(k));
    const bool seeThrough = m && m->color.a < 0.999f;
    if (seeThrough != blendedPass) {
      deferred = deferred || seeThrough;
      continue;
    }
    if (g.ranges[k].count == 0) continue;
    SetMaterial(m, hasUv);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.ranges[k].count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(g.ranges[k].first) * sizeof(uint32_t)));
    ++drawn_;
  }
  if (deferred) blended_.push_back(&item);
}

void GlRenderer::Draw(Engine& engine, Vector2 pixels) {
  drawn_ = 0;
  RenderScene::Collect(engine, frame_);
  Camera* cam = frame_.camera;
  if (!cam)  // no main camera: whichever enabled camera comes first in depth
    if (auto* rs = engine.Get<RenderService>())
      for (const Ref<Camera>& c : rs->cameras())
        if (Camera* k = c.get(); k && k->isActiveAndEnabled() && (!cam || k->depth < cam->depth)) cam = k;

  const int w = std::max(1, static_cast<int>(pixels.x)), h = std::max(1, static_cast<int>(pixels.y));
  glViewport(0, 0, w, h);
  Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;

  const float aspect = cam->AspectFor(Vector2(static_cast<float>(w), static_cast<float>(h)));
  const glm::mat4 viewProj = cam->projectionMatrix(aspect) * cam->worldToCameraMatrix();

  glUseProgram(program_);
  glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(u_.tex, 0);
  glBindSampler(0, sampler_);
  glVertexAttrib4f(3, 1, 1, 1, 1);

  // The sun: the first directional light, or a soft default from above.
  Vector3 sunDir = glm::normalize(Vector3(0.3f, -1.0f, 0.5f));
  Vector3 sunColor(0.55f);
  int points = 0;
  glm::vec4 pointPos[kMaxPointLights];
  glm::vec3 pointColor[kMaxPointLights];
  bool haveSun = false;
  for (const RenderLight& l : frame_.lights) {
    Vector3 c = Vector3(l.light->color) * std::max(0.0f, l.light->intensity);
    if (l.light->lightType == LightType::Directional) {
      if (haveSun) continue;
      haveSun = true;
      if (glm::length(l.direction) > 1e-6f) sunDir = glm::normalize(l.direction);
      sunColor = c;
    } else if (points < kMaxPointLights) {
      pointPos[points] = glm::vec4(l.position, l.light->range);
      pointColor[points++] = c;
    }
  }
  glUniform3fv(u_.sunDir, 1, glm::value_ptr(sunDir));
  glUniform3fv(u_.sunColor, 1, glm::value_ptr(sunColor));
  glUniform3f(u_.ambient, 0.35f, 0.36f, 0.4f);
  glUniform1i(u_.pointCount, points);
  if (points) {
    glUniform4fv(u_.pointPos, points, glm::value_ptr(pointPos[0]));
    glUniform3fv(u_.pointColor, points, glm::value_ptr(pointColor[0]));
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // The view's six planes (inward normals), for culling.
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 row3(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    const glm::vec4 row(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]);
    frustum_[2 * i] = row3 + row;
    frustum_[2 * i + 1] = row3 - row;
  }
  const Vector3 eye = cam->transform()->position();

  // Opaque first, nearest first; see-through materials after, blended over
  // them in the order they came.
  culled_ = 0;
  visible_.clear();
  blended_.clear();
  for (const RenderItem& item : frame_.items) {
    if (!item.renderer || !item.renderer->mesh) continue;
    GpuMesh* g = Upload(item.renderer->mesh);
    if (!g) continue;
    const Vector3 centre(item.world * glm::vec4(g->centre, 1.0f));
    const float scale = std::max({glm::length(Vector3(item.world[0])), glm::length(Vector3(item.world[1])),
                                  glm::length(Vector3(item.world[2]))});
    if (!SphereVisible(frustum_, centre, g->radius * scale)) {
      ++culled_;
      continue;
    }
    visible_.push_back({&item, g, glm::distance(eye, centre)});
  }
  std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.depth < b.depth; });
  for (const Visible& v : visible_) DrawItem(*v.item, *v.gpu, false);
  DrawTerrain(engine);
  if (!blended_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const RenderItem* item : blended_)
      if (GpuMesh* g = Upload(item->renderer->mesh)) DrawItem(*item, *g, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindSampler(0, 0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glUseProgram(0);
}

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
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
  glBindVertexArray(0);
}

void GlRenderer::DrawTerrain(Engine& engine) {
  Terrain* terrain = nullptr;
  if (auto* physics = engine.Get<PhysicsService>()) terrain = physics->activeTerrain();
  if (!terrain || !terrain->isActiveAndEnabled()) return;
  if (terrain_.get() != terrain || terrainRevision_ != terrain->revision()) BuildTerrain(engine, *terrain);
  GpuMesh* g = terrainMesh_ ? Upload(terrainMesh_) : nullptr;
  if (!g || g->ranges.empty()) return;
  // Placed by its low corner; rotation and scale do not apply to terrains.
  glm::mat4 world = glm::translate(glm::mat4(1), terrain->GetPosition());
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(world));
  glm::mat3 normalMat(1);
  glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  glFrontFace(GL_CW);
  glBindVertexArray(g->vao);
  SetMaterial(nullptr, false);
  // Neighbouring visible tiles are neighbours in the index buffer too: one draw each run.
  const Vector3 at = terrain->GetPosition();
  size_t i = 0;
  while (i < terrainTiles_.size()) {
    if (!BoxVisible(frustum_, terrainTiles_[i].min + at, terrainTiles_[i].max + at)) {
      ++culled_;
      ++i;
      continue;
    }
    const unsigned first = terrainTiles_[i].firstIndex;
    unsigned count = 0;
    while (i < terrainTiles_.size() && BoxVisible(frustum_, terrainTiles_[i].min + at, terrainTiles_[i].max + at))
      count += terrainTiles_[i++].indexCount;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    ++drawn_;
  }
}

}  // namespace hb
