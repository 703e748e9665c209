// The built-in shapes. Each face's vertices carry that face's normal, so hard
// edges stay hard; curved surfaces share normals around.
#include <cmath>
#include <numbers>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace hb {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A flat rectangle: centre c, `right` and `up` as seen from the front (half
// extents), split into cells × cells quads.
void AddFace(Mesh& m, std::vector<uint32_t>& tris, Vector3 c, Vector3 right, Vector3 up, int cells) {
  // up × right points at the viewer: for the cube's front, Y × X = −Z. The two must be non-zero
  // and not parallel, or there is no direction to normalise.
  Vector3 n = glm::normalize(glm::cross(up, right));
  // Faces append to one mesh, so indices start after the vertices already there; the cube's second
  // face starts at 4.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      m.vertices.push_back(c + right * (2 * u - 1) + up * (2 * v - 1));
      m.normals.push_back(n);
      m.uv.emplace_back(u, v);
    }
  auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cells + 1) + i); };
  // Each cell is two triangles sharing a diagonal. The first runs along up and then right from (i,
  // j), so its edge product points the same way as n and it faces front.
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) tris.insert(tris.end(), {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
}

// Surface of revolution about Y: profile points from bottom to top as
// (radius, height, normal in the radius/height plane).
struct ProfilePoint {
  float r, y, nr, ny;
};
// Turns each profile point into a ring of vertices and joins neighbouring rings. It needs at least
// two points, since v divides by profile.size() - 1, and the outward winding relies on the profile
// going upwards.
void AddLathe(Mesh& m, std::vector<uint32_t>& tris, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (size_t i = 0; i < profile.size(); ++i) {
    const ProfilePoint& p = profile[i];
    // The last column repeats the first position so that u can be 0 there and 1 at the start; a
    // single shared vertex could hold only one of them.
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / segments;
      float c = std::cos(phi), s = std::sin(phi);
      m.vertices.emplace_back(p.r * c, p.y, p.r * s);
      m.normals.push_back(glm::normalize(Vector3(p.nr * c, p.ny, p.nr * s)));
      m.uv.emplace_back(1 - static_cast<float>(j) / segments, static_cast<float>(i) / (profile.size() - 1));
    }
  }
  auto at = [&](size_t i, int j) { return base + static_cast<uint32_t>(i * static_cast<size_t>(segments + 1) + static_cast<size_t>(j)); };
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int j = 0; j < segments; ++j) {
      // Skip the triangles that a pole squeezes to nothing.
      if (profile[i].r > 0) tris.insert(tris.end(), {at(i, j), at(i + 1, j), at(i, j + 1)});
      if (profile[i + 1].r > 0) tris.insert(tris.end(), {at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
    }
}

// Half a sphere of radius r centred at height y, from the equator up (+1) or down (−1),
// excluding the equator ring.
void AddCap(std::vector<ProfilePoint>& out, float r, float y, int rings, int dir) {
  for (int k = 1; k <= rings; ++k) {
    // Downwards the steps run from the pole back to the equator, so the profile keeps rising: with
    // 2 rings, step 2 (the pole) goes in at index 0 and step 1 at index 1. These are positions at
    // the front of the list, so the lower cap has to be added first.
    int step = dir > 0 ? k : rings - k + 1;
    float theta = kPi / 2 * static_cast<float>(step) / rings;  // from the equator
    float nr = std::cos(theta), ny = std::sin(theta) * static_cast<float>(dir);
    ProfilePoint p{r * nr, y + r * ny, nr, ny};
    // The cosine of a rounded π/2 is not exactly 0, and AddLathe finds poles by testing the radius
    // against 0.
    if (step == rings) p.r = 0, p.nr = 0;
    if (dir > 0) out.push_back(p);
    else out.insert(out.begin() + (k - 1), p);
  }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, std::vector<uint32_t> tris) {
  m->subMeshes.push_back(std::move(tris));
  return m;
}

}  // namespace

// Six faces of four vertices make 24, so each corner exists three times, once per normal.
std::shared_ptr<Mesh> Mesh::Cube() {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tris;
  const Vector3 X(0.5f, 0, 0), Y(0, 0.5f, 0), Z(0, 0, 0.5f);
  AddFace(*m, tris, -Z, X, Y, 1);   // front (−Z)
  AddFace(*m, tris, Z, -X, Y, 1);   // back
  AddFace(*m, tris, X, Z, Y, 1);    // right
  AddFace(*m, tris, -X, -Z, Y, 1);  // left
  AddFace(*m, tris, Y, X, Z, 1);    // top
  AddFace(*m, tris, -Y, X, -Z, 1);  // bottom
  return Finish(m, std::move(tris));
}

std::shared_ptr<Mesh> Mesh::Quad() {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tris;
  AddFace(*m, tris, Vector3(0), Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0), 1);
  return Finish(m, std::move(tris));
}

std::shared_ptr<Mesh> Mesh::Plane(int cells) {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tris;
  // Half extents of 5 give 10 × 10, and Z × X = +Y makes it face up. The default 10 cells make 11
  // × 11 = 121 vertices.
  AddFace(*m, tris, Vector3(0), Vector3(5, 0, 0), Vector3(0, 0, 5), std::max(1, cells));
  return Finish(m, std::move(tris));
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tris;
  std::vector<ProfilePoint> profile;
  // With one ring both profile points would be poles of radius 0, and AddLathe would emit no
  // triangles.
  rings = std::max(2, rings);
  for (int i = 0; i <= rings; ++i) {
    float theta = -kPi / 2 + kPi * static_cast<float>(i) / rings;
    float nr = (i == 0 || i == rings) ? 0 : std::cos(theta), ny = std::sin(theta);
    profile.push_back({0.5f * nr, 0.5f * ny, nr, ny});
  }
  AddLathe(*m, tris, profile, std::max(3, segments));
  return Finish(m, std::move(tris));
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int capRings) {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tris;
  std::vector<ProfilePoint> profile;
  capRings = std::max(1, capRings);
  AddCap(profile, 0.5f, -0.5f, capRings, -1);
  // The two equators, which AddCap leaves out; the straight wall is the band between them. By
  // default the profile has 8 + 2 + 8 = 18 points, from y = −1 to 1.
  profile.push_back({0.5f, -0.5f, 1, 0});
  profile.push_back({0.5f, 0.5f, 1, 0});
  AddCap(profile, 0.5f, 0.5f, capRings, +1);
  AddLathe(*m, tris, profile, std::max(3, segments));
  return Finish(m, std::move(tris));
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
  auto m = std::make_shared<Mesh>();
  std::vector<uint32_t> tris;
  segments = std::max(3, segments);
  AddLathe(*m, tris, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, segments);
  // Flat caps: a centre and a ring each.
  for (int dir : {1, -1}) {
    float y = static_cast<float>(dir);
    uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.emplace_back(0, y, 0);
    m->normals.emplace_back(0, dir, 0);
    m->uv.emplace_back(0.5f, 0.5f);
    // No repeated column here: the texture is laid on flat, so the last triangle can wrap to the
    // first ring vertex through the modulo below.
    for (int j = 0; j < segments; ++j) {
      float phi = 2 * kPi * static_cast<float>(j) / segments;
      m->vertices.emplace_back(0.5f * std::cos(phi), y, 0.5f * std::sin(phi));
      m->normals.emplace_back(0, dir, 0);
      m->uv.emplace_back(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi));
    }
    for (int j = 0; j < segments; ++j) {
      uint32_t a = centre + 1 + static_cast<uint32_t>(j), b = centre + 1 + static_cast<uint32_t>((j + 1) % segments);
      // Growing phi turns from +X towards +Z, and Z × X = +Y, so the top cap needs b before a and
      // the bottom one the reverse.
      if (dir > 0) tris.insert(tris.end(), {centre, b, a});
      else tris.insert(tris.end(), {centre, a, b});
    }
  }
  return Finish(m, std::move(tris));
}

}  // namespace hb
