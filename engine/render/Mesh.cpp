#include "engine/render/Mesh.h"

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/json/ParseJson.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace hb {

namespace {

using Json = nlohmann::ordered_json;

bool Fail(std::string& err, std::string msg) {
  err = std::move(msg);
  return false;
}

// Reads an array of N-number arrays. A missing key succeeds and leaves out untouched, which is
// what makes normals and uvs optional. The entry count is checked before resize, so an oversized
// list allocates nothing here.
template <int N>
bool ReadVectors(const Json& doc, const char* key, std::vector<glm::vec<N, float>>& out, std::string& err) {
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!it->is_array()) return Fail(err, std::string(key) + ": expected an array");
  if (it->size() > Mesh::kMaxVertices) return Fail(err, std::string(key) + ": more than " + std::to_string(Mesh::kMaxVertices) + " entries");
  out.resize(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& v = (*it)[i];
    if (!v.is_array() || v.size() != N) return Fail(err, std::string(key) + "[" + std::to_string(i) + "]: expected " + std::to_string(N) + " numbers");
    for (int k = 0; k < N; ++k) {
      if (!v[static_cast<size_t>(k)].is_number()) return Fail(err, std::string(key) + "[" + std::to_string(i) + "]: expected numbers");
      out[i][k] = v[static_cast<size_t>(k)].get<float>();
    }
  }
  return true;
}

// total runs on across the caller's sub-meshes, so kMaxIndices (3 << 21 = 6291456) caps the whole
// mesh and not each list.
bool ReadIndices(const Json& list, std::vector<uint32_t>& out, size_t& total, std::string& err) {
  if (!list.is_array()) return Fail(err, "expected an array of vertex indices");
  total += list.size();
  if (total > Mesh::kMaxIndices) return Fail(err, "more than " + std::to_string(Mesh::kMaxIndices) + " indices");
  out.reserve(list.size());
  for (const Json& i : list) {
    // Accepts 7 but not -1 or 7.0. The second test covers whole numbers held as signed; whether
    // the index has a vertex is left to Validate.
    if (!i.is_number_unsigned() && !(i.is_number_integer() && i.get<long long>() >= 0))
      return Fail(err, "vertex indices are whole numbers >= 0");
    unsigned long long v = i.get<unsigned long long>();
    if (v > UINT32_MAX) return Fail(err, "vertex index out of range");
    out.push_back(static_cast<uint32_t>(v));
  }
  return true;
}

}  // namespace

size_t Mesh::GetIndexCount(int subMesh) const {
  return subMesh >= 0 && subMesh < subMeshCount() ? subMeshes[static_cast<size_t>(subMesh)].size() : 0;
}

size_t Mesh::triangleCount() const {
  size_t n = 0;
  for (const auto& s : subMeshes) n += s.size() / 3;
  return n;
}

// Keeps a running triangle count. With sub-meshes of 2 and 3 triangles, triangle 1 gives 0,
// triangle 2 gives 1 (2 < 2 fails, 2 < 5 holds) and triangle 5 gives -1.
int Mesh::SubMeshOfTriangle(int triangle) const {
  if (triangle < 0) return 0;
  size_t total = 0;
  for (size_t k = 0; k < subMeshes.size(); ++k) {
    total += subMeshes[k].size() / 3;
    if (static_cast<size_t>(triangle) < total) return static_cast<int>(k);
  }
  return -1;
}

bool Mesh::VertexSubMeshes(std::vector<uint8_t>& out) const {
  constexpr uint8_t kNone = 0xFF;
  if (subMeshes.size() >= kNone) return false;
  out.assign(vertices.size(), kNone);
  for (size_t k = 0; k < subMeshes.size(); ++k)
    for (uint32_t i : subMeshes[k]) {
      if (i >= out.size()) return false;
      if (out[i] != kNone && out[i] != k) return false;
      out[i] = static_cast<uint8_t>(k);
    }
  return true;
}

// Sums face normals at each corner and then normalises, so vertices shared between faces come out
// smooth, while duplicated vertices keep an edge hard.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0));
  for (const auto& s : subMeshes)
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      // The mesh may not have been validated yet, so a bad index skips its triangle instead of
      // reading past the array.
      if (s[i] >= vertices.size() || s[i + 1] >= vertices.size() || s[i + 2] >= vertices.size()) continue;
      const Vector3 &a = vertices[s[i]], &b = vertices[s[i + 1]], &c = vertices[s[i + 2]];
      Vector3 n = glm::cross(b - a, c - a);  // twice the area, so big faces count more
      normals[s[i]] += n;
      normals[s[i + 1]] += n;
      normals[s[i + 2]] += n;
    }
  for (Vector3& n : normals) {
    float len = glm::length(n);
    // A vertex used by no triangle, or only by zero-area ones, has no direction; it gets up
    // instead of a division by zero.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
  if (vertices.empty()) {
    min = max = Vector3(0);
    return;
  }
  // Starts from a real vertex: starting from zero would stretch the box to the origin.
  min = max = vertices.front();
  for (const Vector3& v : vertices) {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
}

bool Mesh::Validate(std::string& err) const {
  if (vertices.size() > kMaxVertices) return Fail(err, "too many vertices");
  if (!normals.empty() && normals.size() != vertices.size()) return Fail(err, "normals: one per vertex");
  if (!uv.empty() && uv.size() != vertices.size()) return Fail(err, "uvs: one per vertex");
  if (joints.size() != weights.size() || (!joints.empty() && joints.size() != vertices.size()))
    return Fail(err, "joints and weights: one of each per vertex");
  for (const Vector3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return Fail(err, "vertices: not finite");
  for (size_t k = 0; k < subMeshes.size(); ++k) {
    const auto& s = subMeshes[k];
    std::string where = "submesh " + std::to_string(k) + ": ";
    if (s.size() % 3) return Fail(err, where + "index count is not a multiple of 3");
    for (uint32_t i : s)
      if (i >= vertices.size())
        return Fail(err, where + "index " + std::to_string(i) + " past the " + std::to_string(vertices.size()) + " vertices");
  }
  return true;
}

std::shared_ptr<Mesh> Mesh::FromJson(const Json& doc, std::string& err) {
  if (!doc.is_object()) return Fail(err, "a mesh is a record"), nullptr;
  // Unknown keys are refused so that a misspelt optional key, such as uv for uvs, is reported
  // instead of silently dropped.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "vertices" && it.key() != "normals" && it.key() != "uvs" && it.key() != "submeshes" && it.key() != "triangles")
      return Fail(err, "unknown mesh key '" + it.key() + "'"), nullptr;
  auto mesh = std::make_shared<Mesh>();
  if (!ReadVectors<3>(doc, "vertices", mesh->vertices, err) || !ReadVectors<3>(doc, "normals", mesh->normals, err) ||
      !ReadVectors<2>(doc, "uvs", mesh->uv, err))
    return nullptr;
  size_t total = 0;
  auto subs = doc.find("submeshes");
  auto tris = doc.find("triangles");
  // The two tests are equal when both keys are missing or both are present; either case is
  // refused.
  if ((subs == doc.end()) == (tris == doc.end())) return Fail(err, "a mesh has either \"submeshes\" or \"triangles\""), nullptr;
  if (tris != doc.end()) {
    if (!ReadIndices(*tris, mesh->subMeshes.emplace_back(), total, err)) return Fail(err, "triangles: " + err), nullptr;
  } else {
    if (!subs->is_array()) return Fail(err, "submeshes: expected an array of index lists"), nullptr;
    for (size_t k = 0; k < subs->size(); ++k)
      if (!ReadIndices((*subs)[k], mesh->subMeshes.emplace_back(), total, err))
        return Fail(err, "submesh " + std::to_string(k) + ": " + err), nullptr;
  }
  if (!mesh->Validate(err)) return nullptr;
  if (mesh->normals.empty()) mesh->RecalculateNormals();
  // Supplied normals may have other lengths: (0, 0, 2) becomes (0, 0, 1).
  for (Vector3& n : mesh->normals) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::LoadFile(const std::string& path, const std::string& contentDir, std::string& err) {
  auto text = Assets::ReadFile(path, contentDir, 64u << 20, err);
  if (!text) return nullptr;
  std::string why;
  auto parsed = ParseJson(*text, &why);
  if (!parsed)
    return Fail(err, "'" + Assets::ResolvePath(path, contentDir) + "' is not valid JSON: " + why), nullptr;
  const Json& doc = *parsed;
  auto mesh = FromJson(doc, err);
  if (!mesh) err = path + ": " + err;
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view spelled) {
  // Any case: "Cube" and "cube" are the same primitive.
  std::string name(spelled);
  // tolower is undefined for a negative char, hence the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "cube") return Cube();
  if (name == "sphere") return Sphere();
  if (name == "capsule") return Capsule();
  if (name == "cylinder") return Cylinder();
  if (name == "plane") return Plane();
  if (name == "quad") return Quad();
  return nullptr;
}

// Scene values: a primitive name, a mesh file path, or an inline mesh.
void AddMeshLoaders() {
  Assets::RegisterLoader<Mesh>([](const Json& spec, const std::string& contentDir, std::string& err) -> std::shared_ptr<Asset> {
    if (spec.is_object()) return Mesh::FromJson(spec, err);
    if (!spec.is_string()) return Fail(err, "expected a primitive name, a mesh path or a mesh record"), nullptr;
    const std::string& s = spec.get_ref<const std::string&>();
    if (auto prim = Mesh::Primitive(s)) {
      prim->path = s;
      return prim;
    }
    if (s.find('/') == std::string::npos && s.find('.') == std::string::npos)
      return Fail(err, "unknown primitive '" + s + "' (cube, sphere, capsule, cylinder, plane, quad)"), nullptr;
    return Mesh::LoadFile(s, contentDir, err);
  });
}

}  // namespace hb
