#define TINYGLTF_IMPLEMENTATION
#include "engine/render/GltfLibrary.h"

#include "engine/render/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hb {

namespace {

namespace tg = tinygltf;

bool Fail(std::string& err, std::string msg) {
  err = std::move(msg);
  return false;
}

// glTF is right-handed with the model facing +Z; the engine is left-handed,
// also facing +Z. Mirroring X keeps the front where it is, but it also turns
// each triangle inside out: its corners are taken in the other order
// (see where the indices are read), so the file's outside stays the
// engine's front.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
Quaternion Mirror(const Quaternion& q) { return {q.w, q.x, -q.y, -q.z}; }
glm::mat4 Mirror(const glm::mat4& m) {
  const glm::mat4 s = glm::scale(glm::mat4(1), Vector3(-1, 1, 1));
  return s * m * s;
}

// An accessor's elements as floats (normalised integers scaled to 0..1),
// `width` numbers each; false with the reason when it does not fit its buffer.
bool ReadFloats(const tg::Model& m, int index, int width, std::vector<float>& out, std::string& err) {
  out.clear();
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return Fail(err, "an accessor index is out of range");
  const tg::Accessor& a = m.accessors[static_cast<size_t>(index)];
  if (a.sparse.isSparse) return Fail(err, "sparse accessors are not read");
  if (tg::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != width)
    return Fail(err, "accessor " + std::to_string(index) + " has " +
                         std::to_string(tg::GetNumComponentsInType(static_cast<uint32_t>(a.type))) +
                         " numbers per element, expected " + std::to_string(width));
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    return Fail(err, "accessor " + std::to_string(index) + " has no buffer view");
  const tg::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) return Fail(err, "a buffer index is out of range");
  const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
  const int compSize = tg::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  const int stride = a.ByteStride(v);
  if (compSize <= 0 || stride <= 0) return Fail(err, "accessor " + std::to_string(index) + " has a bad layout");
  if (a.count > Mesh::kMaxIndices) return Fail(err, "accessor " + std::to_string(index) + " is too long");
  const size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(width);
  const size_t start = v.byteOffset + a.byteOffset;
  if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
    return Fail(err, "buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
  if (a.count > 0 && (a.byteOffset + (a.count - 1) * static_cast<size_t>(stride) + elem > v.byteLength))
    return Fail(err, "accessor " + std::to_string(index) + " runs past its buffer view");
  out.resize(a.count * static_cast<size_t>(width));
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * static_cast<size_t>(stride);
    for (int c = 0; c < width; ++c) {
      const unsigned char* q = p + static_cast<size_t>(c * compSize);
      float f = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = *q / (a.normalized ? 255.0f : 1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: f = static_cast<float>(static_cast<int8_t>(*q)) / (a.normalized ? 127.0f : 1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, q, 2);
          f = s / (a.normalized ? 65535.0f : 1.0f);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, q, 2);
          f = s / (a.normalized ? 32767.0f : 1.0f);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          uint32_t u;
          std::memcpy(&u, q, 4);
          f = static_cast<float>(u);
          break;
        }
        default: return Fail(err, "accessor " + std::to_string(index) + " has an unknown component type");
      }
      if (!std::isfinite(f)) return Fail(err, "accessor " + std::to_string(index) + " holds a number that is not finite");
      out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = a.normalized ? std::max(f, -1.0f) : f;
    }
  }
  return true;
}

bool ReadIndices(const tg::Model& m, int index, std::vector<uint32_t>& out, std::string& err) {
  std::vector<float> f;
  if (!ReadFloats(m, index, 1, f, err)) return false;
  const tg::Accessor& a = m.accessors[static_cast<size_t>(index)];
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
    return Fail(err, "indices must be unsigned integers");
  out.resize(f.size());
  for (size_t i = 0; i < f.size(); ++i) out[i] = static_cast<uint32_t>(f[i]);
  return true;
}

glm::mat4 NodeLocal(const tg::Node& n) {
  if (n.matrix.size() == 16) {
    glm::mat4 m;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  JointPose p;
  if (n.translation.size() == 3) p.translation = {n.translation[0], n.translation[1], n.translation[2]};
  if (n.rotation.size() == 4)
    p.rotation = glm::normalize(Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                           static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) p.scale = {n.scale[0], n.scale[1], n.scale[2]};
  return p.Matrix();
}

JointPose NodePose(const tg::Node& n) {
  JointPose p;
  if (n.matrix.size() == 16) {
    // Decomposed the simple way: no shear in a joint.
    const glm::mat4 m = NodeLocal(n);
    p.translation = Vector3(m[3]);
    p.scale = {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
    const glm::mat3 r{Vector3(m[0]) / p.scale.x, Vector3(m[1]) / p.scale.y, Vector3(m[2]) / p.scale.z};
    p.rotation = glm::normalize(glm::quat_cast(r));
    return p;
  }
  if (n.translation.size() == 3) p.translation = {n.translation[0], n.translation[1], n.translation[2]};
  if (n.rotation.size() == 4)
    p.rotation = glm::normalize(Quaternion(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                           static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
  if (n.scale.size() == 3) p.scale = {n.scale[0], n.scale[1], n.scale[2]};
  return p;
}

struct Builder {
  const tg::Model& g;
  const std::string& name;
  std::string& err;
  std::vector<int> parentOf;       // node → parent node
  std::vector<glm::mat4> worldOf;  // node → world matrix in the file's space
  std::vector<int> jointOfNode;    // node → joint index in the skeleton, or −1
  std::vector<int> skinToJoint;    // the skin's joint list → skeleton order

  bool Nodes() {
    const size_t n = g.nodes.size();
    parentOf.assign(n, -1);
    for (size_t i = 0; i < n; ++i)
      for (int c : g.nodes[i].children) {
        if (c < 0 || static_cast<size_t>(c) >= n || parentOf[static_cast<size_t>(c)] >= 0 || static_cast<size_t>(c) == i)
          return Fail(err, "the node hierarchy is not a tree");
        parentOf[static_cast<size_t>(c)] = static_cast<int>(i);
      }
    worldOf.assign(n, glm::mat4(1));
    std::vector<int> state(n, 0);  // 0 not done, 1 in progress, 2 done
    std::function<bool(size_t)> visit = [&](size_t i) {
      if (state[i] == 2) return true;
      if (state[i] == 1) return false;
      state[i] = 1;
      const int p = parentOf[i];
      if (p >= 0 && !visit(static_cast<size_t>(p))) return false;
      worldOf[i] = (p >= 0 ? worldOf[static_cast<size_t>(p)] : glm::mat4(1)) * NodeLocal(g.nodes[i]);
      state[i] = 2;
      return true;
    };
    for (size_t i = 0; i < n; ++i)
      if (!visit(i)) return Fail(err, "the node hierarchy has a cycle");
    return true;
  }

  bool Skin(Model& out) {
    if (g.skins.empty()) return true;
    const tg::Skin& skin = g.skins.front();
    if (skin.joints.empty()) return true;
    if (skin.joints.size() > Model::kMaxJoints)
      return Fail(err, "the skin has " + std::to_string(skin.joints.size()) + " joints, at most " +
                           std::to_string(Model::kMaxJoints) + " are drawn");
    jointOfNode.assign(g.nodes.size(), -1);
    for (int j : skin.joints)
      if (j < 0 || static_cast<size_t>(j) >= g.nodes.size()) return Fail(err, "a joint index is out of range");
    // Parents before children: order by depth in the node tree.
    auto depth = [&](int node) {
      int d = 0;
      for (int p = parentOf[static_cast<size_t>(node)]; p >= 0; p = parentOf[static_cast<size_t>(p)]) ++d;
      return d;
    };
    std::vector<size_t> order(skin.joints.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return depth(skin.joints[a]) < depth(skin.joints[b]); });
    skinToJoint.assign(skin.joints.size(), -1);
    for (size_t k = 0; k < order.size(); ++k) {
      skinToJoint[order[k]] = static_cast<int>(k);
      jointOfNode[static_cast<size_t>(skin.joints[order[k]])] = static_cast<int>(k);
    }
    std::vector<float> ibm;
    if (skin.inverseBindMatrices >= 0) {
      if (!ReadFloats(g, skin.inverseBindMatrices, 16, ibm, err)) return Fail(err, "inverse bind matrices: " + err);
      if (ibm.size() < skin.joints.size() * 16) return Fail(err, "fewer inverse bind matrices than joints");
    }
    auto sk = std::make_shared<Skeleton>();
    sk->joints.resize(order.size());
    bool rootSet = false;
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t s = order[k];
      const int node = skin.joints[s];
      Skeleton::Joint& j = sk->joints[k];
      j.name = g.nodes[static_cast<size_t>(node)].name;
      int p = parentOf[static_cast<size_t>(node)];
      while (p >= 0 && jointOfNode[static_cast<size_t>(p)] < 0) p = parentOf[static_cast<size_t>(p)];
      j.parent = p >= 0 ? jointOfNode[static_cast<size_t>(p)] : -1;
      JointPose rest = NodePose(g.nodes[static_cast<size_t>(node)]);
      rest.translation = Mirror(rest.translation);
      rest.rotation = Mirror(rest.rotation);
      j.rest = rest;
      if (!ibm.empty()) {
        glm::mat4 m;
        std::memcpy(&m[0][0], &ibm[s * 16], sizeof m);
        j.inverseBind = Mirror(m);
      }
      if (j.parent < 0 && !rootSet) {
        // What lies above the first root joint (the armature's own node).
        const int above = parentOf[static_cast<size_t>(node)];
        sk->rootTransform = above >= 0 ? Mirror(worldOf[static_cast<size_t>(above)]) : glm::mat4(1);
        rootSet = true;
      }
    }
    out.skeleton = std::move(sk);
    return true;
  }

  bool Meshes(Model& out) {
    auto mesh = std::make_shared<Mesh>();
    std::map<int, std::vector<uint32_t>> byMaterial;  // material index (−1 none) → indices
    const bool skinned = out.skinned();
    bool anySkinnedPrimitive = false;
    for (size_t ni = 0; ni < g.nodes.size(); ++ni) {
      const tg::Node& node = g.nodes[ni];
      if (node.mesh < 0) continue;
      if (static_cast<size_t>(node.mesh) >= g.meshes.size()) return Fail(err, "a node's mesh index is out of range");
      // A skinned mesh lies where its joints put it; a rigid one where its node does.
      const bool nodeSkinned = skinned && node.skin >= 0;
      const glm::mat4 place = nodeSkinned ? glm::mat4(1) : worldOf[ni];
      const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
      for (const tg::Primitive& prim : g.meshes[static_cast<size_t>(node.mesh)].primitives) {
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) continue;
        std::vector<float> p, n, uv, jn, wt;
        if (!ReadFloats(g, pos->second, 3, p, err)) return Fail(err, "positions: " + err);
        const size_t count = p.size() / 3;
        const size_t base = mesh->vertices.size();
        if (base + count > Mesh::kMaxVertices) return Fail(err, "too many vertices");
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end())
          if (!ReadFloats(g, it->second, 3, n, err) || n.size() != p.size()) return Fail(err, "normals: " + err);
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end())
          if (!ReadFloats(g, it->second, 2, uv, err) || uv.size() != count * 2) return Fail(err, "uvs: " + err);
        if (nodeSkinned) {
          auto ji = prim.attributes.find("JOINTS_0"), wi = prim.attributes.find("WEIGHTS_0");
          if (ji == prim.attributes.end() || wi == prim.attributes.end())
            return Fail(err, "a skinned primitive has no JOINTS_0 and WEIGHTS_0");
          if (!ReadFloats(g, ji->second, 4, jn, err) || jn.size() != count * 4) return Fail(err, "joints: " + err);
          if (!ReadFloats(g, wi->second, 4, wt, err) || wt.size() != count * 4) return Fail(err, "weights: " + err);
          anySkinnedPrimitive = true;
        }
        for (size_t i = 0; i < count; ++i) {
          const Vector3 v(place * glm::vec4(p[i * 3], p[i * 3 + 1], p[i * 3 + 2], 1));
          mesh->vertices.push_back(Mirror(v));
          Vector3 nn = n.empty() ? Vector3(0, 1, 0) : normalPlace * Vector3(n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
          const float len = glm::length(nn);
          mesh->normals.push_back(Mirror(len > 1e-12f ? nn / len : Vector3(0, 1, 0)));
          // glTF counts v from the top of the picture; the engine from the bottom.
          mesh->uv.push_back(uv.empty() ? Vector2(0) : Vector2(uv[i * 2], 1.0f - uv[i * 2 + 1]));
          if (!skinned) continue;
          std::array<uint16_t, 4> js{0, 0, 0, 0};
          Vector4 ws(0);
          if (nodeSkinned) {
            float sum = 0;
            for (int c = 0; c < 4; ++c) {
              const float jf = jn[i * 4 + static_cast<size_t>(c)];
              const size_t sj = static_cast<size_t>(jf);
              if (jf < 0 || sj >= skinToJoint.size()) return Fail(err, "a vertex names a joint past the skin's joints");
              js[static_cast<size_t>(c)] = static_cast<uint16_t>(skinToJoint[sj]);
              ws[c] = std::max(0.0f, wt[i * 4 + static_cast<size_t>(c)]);
              sum += ws[c];
            }
            ws = sum > 1e-6f ? ws / sum : Vector4(1, 0, 0, 0);
          } else {
            // A rigid part of a skinned model rides the first root joint.
            ws = Vector4(1, 0, 0, 0);
          }
          mesh->joints.push_back(js);
          mesh->weights.push_back(ws);
        }
        std::vector<uint32_t>& dst = byMaterial[prim.material >= 0 && static_cast<size_t>(prim.material) < g.materials.size()
                                                    ? prim.material
                                                    : -1];
        std::vector<uint32_t> idx;
        if (prim.indices >= 0) {
          if (!ReadIndices(g, prim.indices, idx, err)) return Fail(err, "indices: " + err);
        } else {
          idx.resize(count);
          for (size_t k = 0; k < count; ++k) idx[k] = static_cast<uint32_t>(k);
        }
        if (idx.size() % 3) return Fail(err, "a primitive's index count is not a multiple of 3");
        for (size_t t = 0; t < idx.size(); t += 3) {
          for (size_t c : {size_t{0}, size_t{2}, size_t{1}}) {  // mirrored: the other way round
            if (idx[t + c] >= count) return Fail(err, "an index is past its primitive's vertices");
            dst.push_back(static_cast<uint32_t>(base) + idx[t + c]);
          }
        }
      }
    }
    if (skinned && !anySkinnedPrimitive) {
      mesh->joints.clear();
      mesh->weights.clear();
      out.skeleton.reset();
    }
    if (mesh->vertices.empty()) return true;
    bool neutral = false;
    for (auto& [mi, indices] : byMaterial) {
      mesh->subMeshes.push_back(std::move(indices));
      auto mat = std::make_shared<Material>();
      if (mi < 0) {
        mat->color = Color(0.72f, 0.72f, 0.72f, 1);  // neutral: a missing material never shows as an error colour
        out.materialNames.emplace_back();
        neutral = true;
      } else {
        const tg::Material& gm = g.materials[static_cast<size_t>(mi)];
        const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) mat->color = Color(f[0], f[1], f[2], f[3]);
        if (gm.emissiveFactor.size() == 3 && (gm.emissiveFactor[0] > 0 || gm.emissiveFactor[1] > 0 || gm.emissiveFactor[2] > 0))
          mat->SetColor("_EmissionColor", Color(gm.emissiveFactor[0], gm.emissiveFactor[1], gm.emissiveFactor[2], 1));
        out.materialNames.push_back(gm.name);
      }
      mat->path = name + "#" + out.materialNames.back();
      out.materials.push_back(std::move(mat));
    }
    if (neutral) Log::Warning("Model " + name + ": a part has no material; it is drawn in neutral grey");
    if (!mesh->Validate(err)) return false;
    mesh->path = name;
    mesh->Bounds(out.boundsMin, out.boundsMax);
    out.mesh = std::move(mesh);
    return true;
  }

  // The clip's extras, as the model scripts write them: "loop" (0/1),
  // "speed" (ground speed) and "footfalls" (cycle fractions, a list or one per foot).
  static void Extras(const tg::Value& extras, SkeletalClip& clip) {
    if (!extras.IsObject()) return;
    auto number = [](const tg::Value& v, double& out) {
      if (!v.IsNumber()) return false;
      out = v.GetNumberAsDouble();
      return std::isfinite(out);
    };
    double x = 0;
    if (extras.Has("loop") && (number(extras.Get("loop"), x) || extras.Get("loop").IsBool()))
      clip.loop = extras.Get("loop").IsBool() ? extras.Get("loop").Get<bool>() : x != 0;
    if (extras.Has("speed") && number(extras.Get("speed"), x) && x >= 0) clip.groundSpeed = static_cast<float>(x);
    if (!extras.Has("footfalls")) return;
    const tg::Value& f = extras.Get("footfalls");
    auto add = [&](const tg::Value& v) {
      double t = 0;
      if (number(v, t) && t >= 0 && t <= 1) clip.footfalls.push_back(static_cast<float>(t) * clip.duration);
    };
    if (f.IsArray())
      for (size_t i = 0; i < f.ArrayLen(); ++i) add(f.Get(static_cast<int>(i)));
    if (f.IsObject())
      for (const std::string& k : f.Keys()) add(f.Get(k));
    std::sort(clip.footfalls.begin(), clip.footfalls.end());
  }

  // Named colour sets for the materials, from the scene's extras:
  // "coats": { name: { material name: [r, g, b, a] } }.
  void Coats(Model& out) {
    if (g.scenes.empty() || !g.scenes.front().extras.IsObject() || !g.scenes.front().extras.Has("coats")) return;
    const tg::Value& coats = g.scenes.front().extras.Get("coats");
    if (!coats.IsObject()) return;
    for (const std::string& name : coats.Keys()) {
      const tg::Value& c = coats.Get(name);
      if (!c.IsObject()) continue;
      std::vector<std::shared_ptr<Material>> mats;
      for (size_t i = 0; i < out.materials.size(); ++i) {
        auto m = out.materials[i]->Clone();
        m->path = out.path + "#" + name + "/" + out.materialNames[i];
        if (c.Has(out.materialNames[i])) {
          const tg::Value& rgba = c.Get(out.materialNames[i]);
          if (rgba.IsArray() && rgba.ArrayLen() == 4) {
            Color col(1);
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
              ok = ok && rgba.Get(k).IsNumber();
              if (ok) col[k] = static_cast<float>(rgba.Get(k).GetNumberAsDouble());
            }
            if (ok) m->color = col;
          }
        }
        mats.push_back(std::move(m));
      }
      out.coats.emplace_back(name, std::move(mats));
    }
  }

  bool Clips(Model& out) {
    if (!out.skinned()) return true;
    for (const tg::Animation& a : g.animations) {
      SkeletalClip clip;
      clip.name = a.name;
      for (const tg::AnimationChannel& ch : a.channels) {
        if (ch.target_node < 0 || static_cast<size_t>(ch.target_node) >= g.nodes.size()) continue;
        const int joint = jointOfNode[static_cast<size_t>(ch.target_node)];
        if (joint < 0) continue;  // moves something that is not a joint
        if (ch.sampler < 0 || static_cast<size_t>(ch.sampler) >= a.samplers.size())
          return Fail(err, "clip '" + a.name + "': a sampler index is out of range");
        const tg::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
        ClipChannel c;
        c.joint = joint;
        int width = 3;
        if (ch.target_path == "translation") c.path = ClipChannel::Path::kTranslation;
        else if (ch.target_path == "rotation") c.path = ClipChannel::Path::kRotation, width = 4;
        else if (ch.target_path == "scale") c.path = ClipChannel::Path::kScale;
        else continue;  // morph weights
        c.step = s.interpolation == "STEP";
        const bool cubic = s.interpolation == "CUBICSPLINE";
        std::vector<float> times, values;
        if (!ReadFloats(g, s.input, 1, times, err) || !ReadFloats(g, s.output, width, values, err))
          return Fail(err, "clip '" + a.name + "': " + err);
        const size_t per = cubic ? 3 : 1;  // a cubic key holds in-tangent, value, out-tangent
        if (times.empty() || values.size() != times.size() * per * static_cast<size_t>(width))
          return Fail(err, "clip '" + a.name + "': keys and values do not match");
        for (size_t k = 0; k < times.size(); ++k) {
          if (times[k] < 0 || (k && times[k] < times[k - 1])) return Fail(err, "clip '" + a.name + "': key times go backwards");
          const float* v = &values[(k * per + (cubic ? 1 : 0)) * static_cast<size_t>(width)];
          Vector4 val;
          if (c.path == ClipChannel::Path::kRotation) {
            Quaternion q = Mirror(glm::normalize(Quaternion(v[3], v[0], v[1], v[2])));
            val = {q.x, q.y, q.z, q.w};
          } else if (c.path == ClipChannel::Path::kTranslation) {
            val = Vector4(Mirror(Vector3(v[0], v[1], v[2])), 0);
          } else {
            val = Vector4(v[0], v[1], v[2], 0);
          }
          c.values.push_back(val);
        }
        c.times = std::move(times);
        clip.duration = std::max(clip.duration, c.times.back());
        clip.channels.push_back(std::move(c));
      }
      Extras(a.extras, clip);
      out.clips.push_back(std::move(clip));
    }
    return true;
  }
};

bool NoImages(tg::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;  // pictures in a model are not used
}

}  // namespace

const SkeletalClip* Model::clip(std::string_view name) const {
  for (const SkeletalClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

std::shared_ptr<Model> Model::FromBytes(std::span<const uint8_t> bytes, const std::string& name, std::string& err) {
  if (bytes.size() > kMaxFileBytes) return Fail(err, name + ": larger than 32 MiB"), nullptr;
  tg::TinyGLTF loader;
  loader.SetImageLoader(NoImages, nullptr);
  tg::Model g;
  std::string gerr, warn;
  const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  const bool ok = binary ? loader.LoadBinaryFromMemory(&g, &gerr, &warn, bytes.data(), static_cast<unsigned>(bytes.size()))
                         : loader.LoadASCIIFromString(&g, &gerr, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<unsigned>(bytes.size()), "");
  if (!ok) return Fail(err, name + ": not a readable glTF file: " + (gerr.empty() ? warn : gerr)), nullptr;
  auto model = std::make_shared<Model>();
  model->path = name;
  Builder b{g, name, err, {}, {}, {}, {}};
  if (!b.Nodes() || !b.Skin(*model) || !b.Meshes(*model) || !b.Clips(*model)) {
    err = name + ": " + err;
    return nullptr;
  }
  b.Coats(*model);
  return model;
}

std::shared_ptr<Model> Model::LoadFile(const std::string& path, const std::string& contentDir, std::string& err) {
  auto bytes = Assets::ReadFile(path, contentDir, kMaxFileBytes, err);
  if (!bytes) return nullptr;
  return FromBytes(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), path, err);
}

const std::vector<std::shared_ptr<Material>>* Model::coat(std::string_view name) const {
  for (const auto& [n, mats] : coats)
    if (n == name) return &mats;
  return nullptr;
}

void AddModelLoaders() {
  Assets::RegisterLoader<Model>([](const Json& spec, const std::string& contentDir, std::string& err) -> std::shared_ptr<Asset> {
    if (!spec.is_string()) return Fail(err, "expected a model path (models/x.glb)"), nullptr;
    return Model::LoadFile(spec.get<std::string>(), contentDir, err);
  });
}

}  // namespace hb
