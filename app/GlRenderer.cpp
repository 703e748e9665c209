#include "app/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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

// Vertex inputs: 0–3 per vertex, 4–12 and 15 per instance
// (DrawList::Instance), 13–14 per vertex of skinned meshes. Input 3 is a
// terrain's colours, or a whole mesh's sub-mesh of each vertex in x.
constexpr unsigned kModel = 4, kNormalMat = 8, kColor = 11, kEmission = 12, kJoints = 13, kWeights = 14, kPalette = 15;
// Texture units: 0 a surface's picture, 1 the joints, 2 the shadow map.
constexpr int kJointUnit = 1, kShadowUnit = 2;
constexpr int kPaletteWidth = 1024;  // texels per row of the joint texture
constexpr int kShadowSize = 1024;
constexpr float kShadowReach = 28;  // half the side of the square the sun's shadows cover

// Written in what GLSL 3.30 core and GLSL ES 3.00 share (kGlslHeader picks one).
constexpr const char* kSkinning = R"(
// The joints of the posed models and the colours of the whole meshes' parts.
uniform highp sampler2D uJoints;
vec4 JointRow(int texel) { return texelFetch(uJoints, ivec2(texel % 1024, texel / 1024), 0); }
#ifdef SKINNED
layout(location = 13) in vec4 aJoints;
layout(location = 14) in vec4 aWeights;
layout(location = 15) in float iPalette;
// Moves a vertex and its normal by up to four joints' rows (a 3 x 4 each).
void Skin(inout vec3 p, inout vec3 n) {
  int base = int(iPalette + 0.5);
  vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
  for (int k = 0; k < 4; ++k) {
    float w = aWeights[k];
    if (w <= 0.0) continue;
    int t = base + int(aJoints[k] + 0.5) * 3;
    r0 += w * JointRow(t);
    r1 += w * JointRow(t + 1);
    r2 += w * JointRow(t + 2);
  }
  vec4 h = vec4(p, 1.0);
  p = vec3(dot(r0, h), dot(r1, h), dot(r2, h));
  n = vec3(dot(r0.xyz, n), dot(r1.xyz, n), dot(r2.xyz, n));
}
#endif
)";

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;  // constant white unless a terrain feeds it; a whole mesh's part in x
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmission;  // w: the first of a whole mesh's colours, or -1
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform mat4 uShadowMat;  // world to the shadow map's 0..1 cube
uniform vec3 uEye;
uniform vec2 uFog;  // where fog starts, 1 / its depth
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
out vec3 vSun;     // the sunlight a surface gets where nothing shades it
out vec3 vShadow;  // where it lies in the shadow map
out float vFog;
flat out vec3 vEmission;  // one per instance: not interpolated
void main() {
  vec3 p = aPos;
  vec3 n = aNormal;
#ifdef SKINNED
  Skin(p, n);
#endif
  if (iEmission.w >= 0.0) {
    int part = int(iEmission.w + 0.5) + int(aColor.x + 0.5) * 2;
    vColor = iColor * JointRow(part);
    vEmission = JointRow(part + 1).rgb;
  } else {
    // -2: a mesh whose input 3 holds its parts, drawn a part at a time
    vColor = iEmission.w < -1.5 ? iColor : iColor * aColor;
    vEmission = iEmission.rgb;
  }
  vec4 w = iModel * vec4(p, 1.0);
  vWorld = w.xyz;
  vNormal = iNormalMat * n;
  vUv = aUv;
  gl_Position = uViewProj * w;
  // The sun's square is an orthographic view: linear, so per vertex is exact.
  vShadow = (uShadowMat * w).xyz;
  float f = clamp((distance(w.xyz, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
  vFog = f * (2.0 - f);
  // Sunlight changes slowly over a surface: lit per vertex, which spares the
  // software rasteriser most of the work per pixel; only the shadow is per pixel.
  vSun = uSunColor * max(dot(normalize(vNormal), -uSunDir), 0.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
in vec3 vSun;
in vec3 vShadow;
in float vFog;
flat in vec3 vEmission;
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadow;
uniform float uShadowOn;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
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
  float lit = 1.0;
  if (uShadowOn > 0.5 && all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))))
    lit = texture(uShadow, vShadow);
  vec3 light = uAmbient + vSun * lit;
#ifdef POINT_LIGHTS
  // Point lights fall off too fast to be lit per vertex.
  vec3 n = normalize(vNormal);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / max(uPointPos[i].w, 0.001), 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, d / max(dist, 0.0001)), 0.0) * fall * fall;
  }
#endif
  vec3 c = base.rgb * light + vEmission;
  fragColor = vec4(mix(c, uFogColor, vFog), base.a);
}
)";

// The sun's view: depth only.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iModel;
uniform mat4 uViewProj;
void main() {
  vec3 p = aPos;
  vec3 n = aNormal;
#ifdef SKINNED
  Skin(p, n);
#endif
  gl_Position = uViewProj * (iModel * vec4(p, 1.0));
}
)";
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky: one triangle over the screen at the far plane, behind everything,
// from the zenith's colour down to the horizon's, which the fog also takes.
constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = far.xyz / far.w - uEye;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
constexpr const char* kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = clamp(normalize(vDir).y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
}
)";

unsigned Compile(GLenum type, const char* defines, const char* src, std::string& error) {
  unsigned s = glCreateShader(type);
  const char* parts[] = {kGlslHeader, defines, type == GL_VERTEX_SHADER ? kSkinning : "", src};
  glShaderSource(s, 4, parts, nullptr);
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

unsigned Link(const char* defines, std::string& error, const char* vertex = kVertex, const char* fragment = kFragment) {
  unsigned vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
  if (!vs) return 0;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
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

GlRenderer::~GlRenderer() {
  for (auto& [k, g] : meshes_) Release(g);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (sampler_) glDeleteSamplers(1, &sampler_);
  for (Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  for (unsigned p : shadowPrograms_)
    if (p) glDeleteProgram(p);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (paletteTex_) glDeleteTextures(1, &paletteTex_);
}

bool GlRenderer::Init(std::string& error) {
  for (unsigned v = 0; v < kVariants; ++v) {
    std::string defines;
    if (v & kTextured) defines += "#define TEXTURED 1\n";
    if (v & kPointLights) defines += "#define POINT_LIGHTS 1\n";
    if (v & kSkinned) defines += "#define SKINNED 1\n";
    Program& p = programs_[v];
    p.id = Link(defines.c_str(), error);
    if (!p.id) return false;
    auto loc = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    p.u = {loc("uViewProj"),  loc("uTex"),    loc("uSunDir"),   loc("uSunColor"), loc("uAmbient"),
           loc("uPointCount"), loc("uPointPos"), loc("uPointColor"), loc("uShadowMat"), loc("uShadow"),
           loc("uShadowOn"),  loc("uEye"),    loc("uFog"),      loc("uFogColor"), loc("uJoints")};
  }
  for (unsigned k = 0; k < 2; ++k) {
    shadowPrograms_[k] = Link(k ? "#define SKINNED 1\n" : "", error, kShadowVertex, kShadowFragment);
    if (!shadowPrograms_[k]) return false;
    shadowViewProj_[k] = glGetUniformLocation(shadowPrograms_[k], "uViewProj");
    glUseProgram(shadowPrograms_[k]);
    glUniform1i(glGetUniformLocation(shadowPrograms_[k], "uJoints"), kJointUnit);
  }
  skyProgram_ = Link("", error, kSkyVertex, kSkyFragment);
  if (!skyProgram_) return false;
  skyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
  skyEye_ = glGetUniformLocation(skyProgram_, "uEye");
  skyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
  skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
  glGenVertexArrays(1, &skyVao_);
  glUseProgram(0);

  // The sun's depth, compared as it is read (and filtered over 2 × 2 where the driver can).
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowsOn_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!shadowsOn_) Log::Warning("Renderer: no shadow map on this GPU; the scene is drawn without shadows");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  glGenTextures(1, &paletteTex_);
  glBindTexture(GL_TEXTURE_2D, paletteTex_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenBuffers(1, &instanceBuffer_);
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
  if (g.sbo) glDeleteBuffers(1, &g.sbo);
  g.vao = g.vbo = g.ibo = g.cbo = g.sbo = 0;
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
  g.whole = {0, static_cast<unsigned>(indices.size())};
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
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
  for (unsigned a = kModel; a <= kEmission; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glEnableVertexAttribArray(kPalette);
  glVertexAttribDivisor(kPalette, 1);
  std::vector<uint8_t> parts;
  if (mesh->subMeshCount() > 1 && mesh->VertexSubMeshes(parts)) {
    // Which part each vertex belongs to, for a whole-mesh draw to colour it.
    std::vector<float> part(parts.begin(), parts.end());
    glGenBuffers(1, &g.cbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.cbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(part.size() * sizeof(float)), part.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
  }
  if (!mesh->joints.empty()) {
    // Joints as four 16-bit numbers, then weights, in one buffer.
    const size_t n = mesh->joints.size();
    std::vector<uint8_t> skin(n * (8 + 16));
    std::memcpy(skin.data(), mesh->joints.data(), n * 8);
    std::memcpy(skin.data() + n * 8, mesh->weights.data(), n * 16);
    glGenBuffers(1, &g.sbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.sbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size()), skin.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kJoints);
    glVertexAttribPointer(kJoints, 4, GL_UNSIGNED_SHORT, GL_FALSE, 8, nullptr);
    glEnableVertexAttribArray(kWeights);
    glVertexAttribPointer(kWeights, 4, GL_FLOAT, GL_FALSE, 16, Offset(n * 8));
  }
  glBindVertexArray(0);
  g.usable = true;
  return &g;
}

void GlRenderer::BindInstances(GpuMesh& g, size_t first) {
  using I = DrawList::Instance;
  const size_t base = first * sizeof(I);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (unsigned c = 0; c < 4; ++c)
    glVertexAttribPointer(kModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                          Offset(base + offsetof(I, model) + c * sizeof(glm::vec4)));
  for (unsigned c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalMat + c, 3, GL_FLOAT, GL_FALSE, sizeof(I),
                          Offset(base + offsetof(I, normal) + c * sizeof(glm::vec3)));
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(I), Offset(base + offsetof(I, color)));
  static_assert(offsetof(I, materials) == offsetof(I, emission) + sizeof(Vector3), "read as one vec4");
  glVertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, sizeof(I), Offset(base + offsetof(I, emission)));
  glVertexAttribPointer(kPalette, 1, GL_FLOAT, GL_FALSE, sizeof(I), Offset(base + offsetof(I, palette)));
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

void GlRenderer::DrawBatches(bool blended) {
  for (const DrawList::Batch& b : list_.batches()) {
    if (b.blended != blended) continue;
    GpuMesh* g = Upload(b.renderer->mesh);
    const bool whole = b.state.subMesh == DrawList::kWholeMesh;
    if (!g || (!whole && static_cast<size_t>(b.state.subMesh) >= g->ranges.size())) continue;
    const Range& range = whole ? g->whole : g->ranges[static_cast<size_t>(b.state.subMesh)];
    unsigned tex = 0;
    if (b.state.texture)  // a whole mesh's parts share their first one's
      if (const Material* m = b.renderer->materialOrNull(std::max(b.state.subMesh, 0))) tex = textures_.Get(m->mainTexture);
    UseProgram((tex ? kTextured : 0u) | pointVariant_ | (b.state.skinned ? kSkinned : 0u));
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

void GlRenderer::UploadPalette() {
  const auto& rows = list_.palette();
  if (rows.empty()) return;
  const int texels = static_cast<int>(rows.size());
  const int height = (texels + kPaletteWidth - 1) / kPaletteWidth;
  glActiveTexture(GL_TEXTURE0 + kJointUnit);
  glBindTexture(GL_TEXTURE_2D, paletteTex_);
  if (height > paletteRows_) {
    paletteRows_ = std::max(height, paletteRows_ * 2);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kPaletteWidth, paletteRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  const int full = texels / kPaletteWidth, rest = texels % kPaletteWidth;
  if (full) glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPaletteWidth, full, GL_RGBA, GL_FLOAT, rows.data());
  if (rest)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, full, rest, 1, GL_RGBA, GL_FLOAT,
                    rows.data() + static_cast<size_t>(full) * kPaletteWidth);
  glActiveTexture(GL_TEXTURE0);
}

glm::mat4 GlRenderer::ShadowView(const Vector3& sunDir, const Vector3& focus) {
  // The sun looks at the square around the focus; the square moves by whole
  // texels, so shadow edges do not crawl as the camera moves.
  const Vector3 up = std::abs(sunDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  glm::mat4 view = glm::lookAt(Vector3(0), sunDir, up);
  const float texel = 2 * kShadowReach / kShadowSize;
  glm::vec4 c = view * glm::vec4(focus, 1);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  const glm::mat4 proj = glm::ortho(c.x - kShadowReach, c.x + kShadowReach, c.y - kShadowReach, c.y + kShadowReach,
                                    -c.z - 120.0f, -c.z + 120.0f);
  return proj * view;
}

void GlRenderer::DrawShadows(const glm::mat4& lightViewProj, size_t firstInstance) {
  const glm::mat4 toMap = glm::translate(glm::mat4(1), Vector3(0.5f)) * glm::scale(glm::mat4(1), Vector3(0.5f));
  shadowMat_ = toMap * lightViewProj;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces, pushed back a little: no surface shades itself.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  for (unsigned k = 0; k < 2; ++k) {
    glUseProgram(shadowPrograms_[k]);
    glUniformMatrix4fv(shadowViewProj_[k], 1, GL_FALSE, glm::value_ptr(lightViewProj));
  }
  int program = -1;
  for (const DrawList::ShadowBatch& b : list_.shadowBatches()) {
    GpuMesh* g = Upload(b.renderer->mesh);
    if (!g || !g->whole.count) continue;
    const int want = b.skinned ? 1 : 0;
    if (want != program) glUseProgram(shadowPrograms_[static_cast<size_t>(program = want)]);
    BindInstances(*g, firstInstance + b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g->whole.count), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++drawn_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawSky(const glm::mat4& viewProj, const Vector3& eye, const Color& zenith, const Color& horizon) {
  glUseProgram(skyProgram_);
  current_ = ~0u;
  glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
  glUniform3fv(skyEye_, 1, glm::value_ptr(eye));
  glUniform3f(skyZenith_, zenith.r, zenith.g, zenith.b);
  glUniform3f(skyHorizon_, horizon.r, horizon.g, horizon.b);
  // Only where nothing was drawn: at the far plane, behind the scene.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawn_;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Draw(Engine& engine, Vector2 pixels) {
  drawn_ = instances_ = culled_ = 0;
  RenderScene::Collect(engine, frame_);
  Camera* cam = frame_.camera;
  if (!cam)  // no main camera: whichever enabled camera comes first in depth
    if (auto* rs = engine.Get<RenderService>())
      for (const Ref<Camera>& c : rs->cameras())
        if (Camera* k = c.get(); k && k->isActiveAndEnabled() && (!cam || k->depth < cam->depth)) cam = k;

  const int w = std::max(1, static_cast<int>(pixels.x)), h = std::max(1, static_cast<int>(pixels.y));
  // The sky: the camera's background overhead, paler towards the horizon,
  // where the fog takes the same colour.
  const Color zenith = cam ? cam->backgroundColor * 0.92f : Color(0, 0, 0, 1);
  const Color horizon = cam ? glm::mix(cam->backgroundColor, Color(0.93f, 0.95f, 0.97f, 1), 0.55f) : Color(0, 0, 0, 1);
  glViewport(0, 0, w, h);
  glClearColor(horizon.r, horizon.g, horizon.b, 1);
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

  list_.Build(frame_, frustum_, eye);
  culled_ = list_.culled();
  // Shadows fall around what the camera looks at, a little ahead of it;
  // only what reaches into the sun's box casts.
  const bool shadows = shadowsOn_ && sunColor != Vector3(0);
  glm::mat4 lightViewProj(1);
  if (shadows) {
    Vector3 ahead = cam->transform()->forward();
    ahead.y = 0;
    const float len = glm::length(ahead);
    const Vector3 focus = eye + (len > 1e-4f ? ahead / len : Vector3(0)) * (kShadowReach * 0.55f);
    lightViewProj = ShadowView(sunDir, Vector3(focus.x, 0, focus.z));
    list_.BuildShadows(Frustum(lightViewProj));
  }
  // Every instance of the frame in one upload: the scene's, the terrain's, the casters'.
  const auto& inst = list_.instances();
  const auto& casters = list_.shadowInstances();
  const size_t count = inst.size() + 1 + (shadows ? casters.size() : 0);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (count > instanceCapacity_) {
    instanceCapacity_ = std::max(count, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(DrawList::Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  if (!inst.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(inst.size() * sizeof(DrawList::Instance)),
                    inst.data());
  if (shadows && !casters.empty())
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>((inst.size() + 1) * sizeof(DrawList::Instance)),
                    static_cast<GLsizeiptr>(casters.size() * sizeof(DrawList::Instance)), casters.data());
  UploadPalette();
  glActiveTexture(GL_TEXTURE0 + kJointUnit);
  glBindTexture(GL_TEXTURE_2D, paletteTex_);
  glActiveTexture(GL_TEXTURE0);

  if (shadows) {
    DrawShadows(lightViewProj, inst.size() + 1);
    glViewport(0, 0, w, h);
  }
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  const float fogStart = std::min(45.0f, cam->farClipPlane * 0.3f);
  const float fogEnd = std::min(260.0f, cam->farClipPlane * 0.95f);
  pointVariant_ = points ? kPointLights : 0u;
  for (unsigned v = 0; v < kVariants; ++v) {  // the variants this frame can use
    if ((v & kPointLights) != pointVariant_) continue;
    const Program& p = programs_[v];
    glUseProgram(p.id);
    glUniformMatrix4fv(p.u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.u.tex, 0);
    glUniform1i(p.u.joints, kJointUnit);
    glUniform1i(p.u.shadow, kShadowUnit);
    glUniform1f(p.u.shadowOn, shadows ? 1.0f : 0.0f);
    glUniformMatrix4fv(p.u.shadowMat, 1, GL_FALSE, glm::value_ptr(shadowMat_));
    glUniform3fv(p.u.eye, 1, glm::value_ptr(eye));
    glUniform2f(p.u.fog, fogStart, 1.0f / std::max(1.0f, fogEnd - fogStart));
    glUniform3f(p.u.fogColor, horizon.r, horizon.g, horizon.b);
    glUniform3fv(p.u.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(p.u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3f(p.u.ambient, 0.35f, 0.36f, 0.4f);
    glUniform1i(p.u.pointCount, points);
    if (points) {
      glUniform4fv(p.u.pointPos, points, glm::value_ptr(pointPos[0]));
      glUniform3fv(p.u.pointColor, points, glm::value_ptr(pointColor[0]));
    }
  }
  current_ = ~0u;
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, sampler_);
  glVertexAttrib4f(3, 1, 1, 1, 1);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Opaque first; the terrain after them, so what stands on it hides it
  // before it is shaded; the sky where nothing stands; see-through surfaces
  // last, blended over all of it.
  DrawBatches(false);
  DrawTerrain(engine);
  DrawSky(viewProj, eye, zenith, horizon);
  bool anyBlended = false;
  for (const DrawList::Batch& b : list_.batches()) anyBlended = anyBlended || b.blended;
  if (anyBlended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindSampler(0, 0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glUseProgram(0);
  current_ = ~0u;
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
  if (g->cbo) glDeleteBuffers(1, &g->cbo);  // its parts: a terrain draws in one colour run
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
