#include "app/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "app/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"

namespace hb {

namespace {

constexpr int kMaxPointLights = 4;

constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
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
  vec4 base = uColor;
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
  g.vao = g.vbo = g.ibo = 0;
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

  // Opaque first; see-through materials after, blended over them.
  blended_.clear();
  auto drawItem = [&](const RenderItem& item, bool blendedPass) {
    if (!item.renderer || !item.renderer->mesh) return;
    GpuMesh* g = Upload(item.renderer->mesh);
    if (!g) return;
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.world));
    glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    // Front faces wind clockwise; a mirrored object turns them around.
    glFrontFace(glm::determinant(glm::mat3(item.world)) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(g->vao);
    const bool hasUv = item.mesh->uv.size() == item.mesh->vertices.size();
    bool deferred = false;
    for (size_t k = 0; k < g->ranges.size(); ++k) {
      const Material* m = item.renderer->materialOrNull(static_cast<int>(k));
      const bool seeThrough = m && m->color.a < 0.999f;
      if (seeThrough != blendedPass) {
        deferred = deferred || seeThrough;
        continue;
      }
      if (g->ranges[k].count == 0) continue;
      SetMaterial(m, hasUv);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g->ranges[k].count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(g->ranges[k].first) * sizeof(uint32_t)));
      ++drawn_;
    }
    if (deferred) blended_.push_back(&item);
  };
  for (const RenderItem& item : frame_.items) drawItem(item, false);
  DrawTerrains(engine);
  if (!blended_.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const RenderItem* item : blended_) drawItem(*item, true);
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

void GlRenderer::DrawTerrains(Engine&) {}

}  // namespace hb
